// The account panel of a live service blank: its template, the page built from the
// tariff subsystem's account information, the values kept with it, and the display text
// of a blank that is not bound to a host blank.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/base/string_list.h"
#include "src/blank/blank_tar_session.h"
#include "src/platform/paths.h"
#include "src/platform/resources.h"
#include "src/plugin/tariff_record.h"
#include "src/service/info_template.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

using Replacements = std::vector<std::pair<std::string_view, std::string>>;

// The template with every occurrence of each placeholder text replaced.
std::string Filled(std::string text, const Replacements& replacements) {
    // The pairs run in order and match exact, case-sensitive text, so a placeholder with a
    // bracketed format must be listed with its brackets: "%Account_Summ" alone would leave
    // "[0.000]" standing in the expected page.
    for (const auto& [placeholder, value] : replacements) {
        // Each search resumes behind the inserted value, so a value that contains its own
        // placeholder is not replaced again and the loop ends.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

// Keeps the list's own order, so comparing the result checks the order of the entries as well as
// their text.
std::vector<std::string> Lines(const base::StringList& list) {
    std::vector<std::string> lines;
    for (const base::StringList::Item& item : list.Items()) lines.push_back(item.text);
    return lines;
}

// std::string takes a string_view only through an explicit constructor; this spells the conversion
// out for the replacement pairs and the comparisons.
std::string S(std::string_view text) { return std::string(text); }

// A ".nfo" file beside the module, as an integrator puts one beside the plug-in. The module
// is made to live in a folder of this test's own, so that no other test process running at
// the same time meets the file; both go again however the test ends.
class NfoFile {
public:
    // The random number separates processes running at once, the counter separates several files
    // made within one process.
    explicit NfoFile(const std::string& bytes)
        : folder_(std::filesystem::temp_directory_path() /
                  ("pt_nfo_" + std::to_string(std::random_device{}()) + "_" + std::to_string(++counter_))) {
        std::filesystem::create_directories(folder_);
        // Only the module's path is needed: no file is created under this name, it just fixes
        // where the ".nfo" is looked for.
        const std::string module = (folder_ / "nfo_probe.so").string();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the module path points at them. Binary mode keeps the line ends exactly as the
        // test wrote them.
        std::ofstream(platform::ChangeFileExt(module, ".nfo"), std::ios::binary) << bytes;
        platform::SetModulePathForTesting(module);
    }
    ~NfoFile() {
        platform::SetModulePathForTesting({});
        // The overload with an error code reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would share the folder, and whichever was destroyed first would delete it under the
    // other.
    NfoFile(const NfoFile&) = delete;
    NfoFile& operator=(const NfoFile&) = delete;

private:
    static inline int counter_ = 0;
    std::filesystem::path folder_;
};

// A live blank whose host answers its tariff key. The account: debit, 123.45 in roubles.
class InfoPanelTest : public ServiceTest {
protected:
    void SetUp() override {
        // Must come first: it registers the classes and initializes the plug-in, without which no
        // blank can be created.
        ServiceTest::SetUp();
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        // Drops what creating the blank sent, so a test counts only its own requests.
        host.ClearRecords();
    }

    // Opens the account in the given mode and forgets the request. On the panel mode 1 reads
    // ПРОСМОТР, modes 0 and 2 read АКТИВЕН.
    void Grant(std::int32_t mode) {
        tariff.access_status = 0;
        ASSERT_TRUE(blank->RequestAccountAccess(mode, nullptr));
        host.ClearRecords();
    }

    std::string DefaultTemplate() const { return S(service::GetDefaultInfoTemplate()); }

    pt_handle reference = 0;
    // Looked up in the plug-in's object manager by reference; the test does not own it and must
    // not delete it.
    tServiceMTF* blank = nullptr;
};

TEST_F(InfoPanelTest, ABlankWithoutNfoFileOrOwnResourceTakesTheBuiltInTemplate) {
    // The resource is named after the module; this program carries none under its name.
    EXPECT_EQ(blank->InfoTemplate, DefaultTemplate());
    EXPECT_EQ(blank->LoadInfoTemplate(), DefaultTemplate());
}

TEST_F(InfoPanelTest, BuildsThePanelFromTheAccountInformation) {
    Grant(1);
    tariff.account_type = 1;
    tariff.currency_id = 1;

    const std::string page = blank->BuildInfoPanel();

    EXPECT_EQ(page, Filled(DefaultTemplate(), {{"%Account_Status", S("ПРОСМОТР"_w1251)},
                                               {"%Account_Type", S("КРЕДИТ"_w1251)},
                                               {"%Account_Summ", "123,45"},
                                               {"%Account_Currency", S("рубль"_w1251)}}));
    EXPECT_EQ(blank->InfoPanelHtml, page);
    EXPECT_EQ(blank->AccountCurrID, 1);
    EXPECT_EQ(blank->AccountCurrName, S("рубль"_w1251));
    // The values are kept as "name=value" lines in the order the template names them, already
    // formatted as on the page.
    EXPECT_EQ(Lines(*blank->InfoFieldValues),
              (std::vector<std::string>{S("Account_Status=ПРОСМОТР"_w1251), S("Account_Type=КРЕДИТ"_w1251),
                                        "Account_Summ=123,45", S("Account_Currency=рубль"_w1251)}));

    // Grant cleared the records, so this one call comes from building the panel: one build asks
    // for the account information once.
    const std::vector<TariffCall> calls = TariffCallsOf(TR_ACCOUNT_INFO);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().bytes.size(), 109u);
    EXPECT_EQ(calls.front().key, plugin::PackTariffKey(kKeyId, kKeyBase));
}

TEST_F(InfoPanelTest, BuildsTheServiceResourceTemplate) {
    const auto resource = platform::FindResource("TEMPLATE_HTML_1280", "PT_SERVICE_NFO");
    ASSERT_TRUE(resource.has_value());
    // The build reads this field each time, so a template can be swapped on a live blank.
    blank->InfoTemplate = std::string(*resource);
    Grant(0);
    // Amounts count ten-thousandths of a unit: 12345 * 10000 is 12345 whole units, which the
    // template's "0.000" format turns into "12345,000".
    tariff.balance = 12345LL * 10000;
    tariff.currency_id = 2;

    const std::string page = blank->BuildInfoPanel();

    // Only the first line has values; every other placeholder leaves its fixed words.
    EXPECT_EQ(page, Filled(std::string(*resource), {{"%Account_Status[]", S("АКТИВЕН"_w1251)},
                                                    {"%Account_Type[]", S("ДЕБЕТ"_w1251)},
                                                    {"%Account_Summ[0.000]", "12345,000"},
                                                    {"%Account_Currency[%0:s]", S("доллар"_w1251)},
                                                    {"%Account_ID", ""},
                                                    {"%Account_Group", ""},
                                                    {"%Account_Info", ""},
                                                    {"%Account_FIO", ""},
                                                    {"%GTS_City", ""},
                                                    {"%GTS_Street", ""},
                                                    {"%GTS_House", ""},
                                                    {"%GTS_Flat", ""},
                                                    {"%GTS_Info", ""}}));
    // The nine placeholders without a value leave no entry behind, not even an empty one.
    EXPECT_EQ(blank->InfoFieldValues->Count(), 4);
    EXPECT_EQ(blank->InfoFieldValues->Value("account_summ"), "12345,000");
}

TEST_F(InfoPanelTest, AnNfoFileBesideTheModuleReplacesTheTemplate) {
    // Covers three rules at once: placeholder names match in any case, "%1:d" picks the second
    // argument (the currency's number, after its name), and a bare "\n" becomes "\r\n", which the
    // last line gains too.
    std::unique_ptr<NfoFile> nfo = std::make_unique<NfoFile>("<p>%Account_Status|%ACCOUNT_CURRENCY[%1:d]</p>\n<p>x</p>");
    tServiceMTF* with_file = BlankOf(CreateBlank());
    // The file goes before the checks, so what follows shows that the blank kept its own copy of
    // the template.
    nfo.reset();
    ASSERT_NE(with_file, nullptr);
    EXPECT_EQ(with_file->InfoTemplate, "<p>%Account_Status|%ACCOUNT_CURRENCY[%1:d]</p>\r\n<p>x</p>\r\n");

    tariff.access_status = 0;
    ASSERT_TRUE(with_file->RequestAccountAccess(1, nullptr));
    EXPECT_EQ(with_file->BuildInfoPanel(), S("<p>ПРОСМОТР|1</p>\r\n<p>x</p>\r\n"_w1251));

    // The template is fixed when the blank is made.
    EXPECT_EQ(BlankOf(CreateBlank())->InfoTemplate, DefaultTemplate());
}

TEST_F(InfoPanelTest, AnNfoFileOfBlanksOnlyGivesTheBuiltInTemplate) {
    // Spaces, tabs and line ends alone count as no template, so the panel does not come out blank.
    std::unique_ptr<NfoFile> nfo = std::make_unique<NfoFile>(" \r\n\t\r\n");
    tServiceMTF* with_file = BlankOf(CreateBlank());
    nfo.reset();
    ASSERT_NE(with_file, nullptr);
    EXPECT_EQ(with_file->InfoTemplate, DefaultTemplate());
}

TEST_F(InfoPanelTest, WithoutAccessOnlyTheCurrencyIsShown) {
    // The session hands out the account information only while there is access.
    tariff.currency_id = 2;
    const std::string page = blank->BuildInfoPanel();
    EXPECT_EQ(page, Filled(DefaultTemplate(), {{"%Account_Status", ""},
                                               {"%Account_Type", ""},
                                               {"%Account_Summ", ""},
                                               {"%Account_Currency", S("доллар"_w1251)}}));
    EXPECT_EQ(Lines(*blank->InfoFieldValues), (std::vector<std::string>{S("Account_Currency=доллар"_w1251)}));
}

TEST_F(InfoPanelTest, AFailedRequestEmptiesThePanelButKeepsTheCurrency) {
    Grant(1);
    tariff.currency_id = 2;
    ASSERT_FALSE(blank->BuildInfoPanel().empty());

    // A non-zero status makes the information request fail although access is still granted. The
    // currency changes along with it to show that nothing is taken from a failed answer: the
    // number stays 2, not 1.
    tariff.account_status = 4;
    tariff.currency_id = 1;
    EXPECT_EQ(blank->BuildInfoPanel(), "");
    EXPECT_EQ(blank->InfoPanelHtml, "");
    EXPECT_EQ(blank->InfoFieldValues->Count(), 0);
    EXPECT_EQ(blank->AccountCurrID, 2);
    EXPECT_EQ(blank->AccountCurrName, S("доллар"_w1251));
}

TEST_F(InfoPanelTest, AnUnknownCurrencyHasNoName) {
    Grant(1);
    // No currency is listed under 77: the number is still kept, while the name stays empty.
    tariff.currency_id = 77;
    blank->BuildInfoPanel();
    EXPECT_EQ(blank->AccountCurrID, 77);
    EXPECT_EQ(blank->AccountCurrName, "");
    EXPECT_EQ(blank->InfoFieldValues->Value("Account_Currency"), "");
}

TEST_F(InfoPanelTest, DataIsEscapedOnThePageButKeptPlainInTheValues) {
    blank->Currencies->Add("<I>&", 3);
    Grant(1);
    tariff.currency_id = 3;
    // The outer brackets are plain text; the inner pair holds the format "<b>%s</b>". The name
    // "<I>&" is put in lower case and escaped, while the format's own tags reach the page as
    // markup.
    blank->InfoTemplate = "[%Account_Currency[<b>%s</b>]]";

    EXPECT_EQ(blank->BuildInfoPanel(), "[<b>&lt;i&gt;&amp;</b>]");
    EXPECT_EQ(blank->InfoFieldValues->Value("Account_Currency"), "<b><i>&</b>");
    // An empty format gives the bare name, without the tags that the template's format added to
    // the kept value.
    EXPECT_EQ(blank->GetInfoFieldValue("account_currency", ""), "<i>&");
}

TEST_F(InfoPanelTest, FieldValuesComeFromTheBlanksCurrentAnswers) {
    Grant(2);
    tariff.has_last_service = true;
    tariff.last_service_type = 11;
    tariff.last_service_payment = 55000;
    tariff.last_service_currency = 2;
    tariff.last_service_time = kNow - 3650;
    // Field values are read from the last loaded information, so changed tariff members show only
    // after another load.
    ASSERT_TRUE(blank->TariffSession->LoadAccountInfo(nullptr));
    // Set directly because this test builds no panel, which would otherwise fill it in.
    blank->AccountCurrID = 1;

    const std::pair<std::pair<const char*, const char*>, std::string> cases[] = {
        {{"ACCOUNT_STATUS", ""}, S("АКТИВЕН"_w1251)},
        {{"Account_Currency", "%s/%d"}, S("рубль/1"_w1251)},
        {{"account_summ", "0.000"}, "123,450"},
        {{"LastServ_Time", ""}, "---"},  // exactly ten years ago counts as none
        {{"Unknown", "%s"}, ""},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(blank->GetInfoFieldValue(in.first, in.second), expected) << in.first;

    // One day short of the 3650-day limit, so the last service now counts: its type, its currency
    // 2 and its payment, 55000 ten-thousandths shown as "5,50".
    tariff.last_service_time = kNow - 3649;
    ASSERT_TRUE(blank->TariffSession->LoadAccountInfo(nullptr));
    EXPECT_EQ(blank->GetInfoFieldValue("LASTSERV_TYPE", ""), S("автоматике"_w1251));
    EXPECT_EQ(blank->GetInfoFieldValue("LASTSERV_CURR", "%s %d"), S("доллар 2"_w1251));
    EXPECT_EQ(blank->GetInfoFieldValue("LASTSERV_PAY", ""), "5,50");
    // The two calls are the two explicit loads above.
    EXPECT_EQ(host.TariffCalls().size(), 2u) << "the values ask the subsystem nothing of their own";
}

TEST_F(InfoPanelTest, TheRebuiltPanelBecomesTheDisplayTextOfTheShownBlank) {
    ShowBlank(reference);
    Form().log.clear();
    tariff.access_status = 0;

    // The whole chain runs from here: the access request succeeds, the panel is rebuilt, its page
    // becomes the display text, and the bound form receives it.
    blank->SetDestPhones("5551");  // an unauthorised blank asks for view access

    ASSERT_EQ(blank->GetAccountState(), 1);
    const std::string page = blank->InfoPanelHtml;
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(blank->GetDisplayText(), page);
    EXPECT_NE(std::find(Form().log.begin(), Form().log.end(), "blanktext:" + page), Form().log.end());
}

TEST_F(InfoPanelTest, ABoundBlankShowsItsDisplayTextWhateverThePanel) {
    // A blank bound to a host blank returns its own display text even when that is empty; the
    // panel is no fallback for it.
    blank->InfoPanelHtml = "<p>panel</p>";
    blank->SetDisplayText("text");
    EXPECT_EQ(blank->GetDisplayText(), "text");
    blank->SetDisplayText("");
    EXPECT_EQ(blank->GetDisplayText(), "");
}

TEST_F(InfoPanelTest, ABlankLoadedFromItsRecordTextShowsTheSavedValues) {
    Grant(1);
    blank->Currencies->Add("<I>", 3);
    tariff.currency_id = 3;
    const std::string page = blank->BuildInfoPanel();
    // Makes sure the page really holds escaped data. The saved values must be plain, or showing
    // them would escape them a second time.
    ASSERT_NE(page.find("&lt;i&gt;"), std::string::npos);
    const std::string text = SavedText(reference);

    // Made straight from the class, not through the exports, so it is tied to no host blank and
    // the test owns it.
    const std::unique_ptr<plugin::tPluginBlank> made = ServiceMTFClass().Create(0, 0, -1, -1);
    auto* view = dynamic_cast<tServiceMTF*>(made.get());
    ASSERT_NE(view, nullptr);
    view->LoadFromText(text);
    host.ClearRecords();

    // The page is put together again from the template and the values in the record text, and must
    // equal the one built live.
    EXPECT_EQ(view->GetDisplayText(), page);
    EXPECT_TRUE(host.Requests().empty()) << "nothing is asked of the host or the subsystem";

    // Once a panel has been built, an unbound blank prefers it to the page made from saved values.
    view->InfoPanelHtml = "<p>built</p>";
    EXPECT_EQ(view->GetDisplayText(), "<p>built</p>");
}

TEST_F(InfoPanelTest, AnUnboundBlankWithoutValuesShowsTheBareTemplate) {
    const std::unique_ptr<plugin::tPluginBlank> made = ServiceMTFClass().Create(0, 0, -1, -1);
    auto* view = dynamic_cast<tServiceMTF*>(made.get());
    ASSERT_NE(view, nullptr);
    // With no panel and no saved values the template is still shown, each placeholder replaced by
    // nothing.
    EXPECT_EQ(view->GetDisplayText(), Filled(DefaultTemplate(), {{"%Account_Status", ""},
                                                                 {"%Account_Type", ""},
                                                                 {"%Account_Summ", ""},
                                                                 {"%Account_Currency", ""}}));
}

}  // namespace
}  // namespace pt::service::testing
