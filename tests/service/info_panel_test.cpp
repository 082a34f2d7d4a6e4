#include "src/service/info_panel.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/string_list.h"
#include "src/platform/resources.h"
#include "src/service/info_placeholder.h"
#include "src/service/info_template.h"

namespace pt::service {
namespace {

std::string W(std::string_view text) { return std::string(text); }

// Flattens the list to plain strings, so one comparison covers the names, the values and their
// order.
std::vector<std::string> Lines(const base::StringList& list) {
    std::vector<std::string> lines;
    for (const auto& item : list.Items()) lines.push_back(item.text);
    return lines;
}

// Shows what the scan handed over: the name and the format as the page saw them.
tInfoFieldValue Echo(std::string_view name, std::string_view format) {
    // The marks show where a name ended and a format began: "%A[x]" comes back as "{A|x}", and a
    // lone "%" as "{|}".
    const std::string shown = "{" + std::string(name) + "|" + std::string(format) + "}";
    return {shown, shown};
}

TEST(InfoPlaceholders, NamesFormatsAndWhatIsLeftAsText) {
    struct Case {
        std::string_view text;
        std::string expected;
    };
    // A "%" is consumed even when no name follows; the name is then empty and the text after it
    // stays, brackets included: "%[fmt]" gives "{|}[fmt]". A name starts with a letter and may go
    // on with digits and underscores. A format must follow the name directly and runs to the first
    // "]", so brackets do not nest: "%A[x[y]z]" has the format "x[y" and leaves "z]" as text.
    // Without a closing bracket the format takes the rest of the template.
    const Case cases[] = {
        {"x%Account_Summ[0.000]y", "x{Account_Summ|0.000}y"},
        {"%%ACCOUNT_ORGNAME", "{|}{ACCOUNT_ORGNAME|}"},
        {"a%", "a{|}"},
        {"%", "{|}"},
        {"%A[]b", "{A|}b"},
        {"%A[x%B[y]z", "{A|x%B[y}z"},
        {"%A[x[y]z]", "{A|x[y}z]"},
        {"%A[open to the end", "{A|open to the end}"},
        {"%A[", "{A|}"},
        {"%A[]]", "{A|}]"},
        {"%A [x]", "{A|} [x]"},
        {"%[fmt]", "{|}[fmt]"},
        {"%1abc", "{|}1abc"},
        {"%_x", "{|}_x"},
        {"100% sure", "100{|} sure"},
        {"%a_1B2-c", "{a_1B2|}-c"},
        {"%A%B", "{A|}{B|}"},
        {"%A[%B]%C", "{A|%B}{C|}"},
        {"no placeholders at all", "no placeholders at all"},
        {"", ""},
    };
    for (const Case& c : cases) {
        base::StringList values;
        EXPECT_EQ(FillInfoTemplate(c.text, Echo, values), c.expected) << c.text;
    }
}

TEST(InfoPlaceholders, ANameIsAsciiOnly) {
    // A Cyrillic letter does not start a name, and ends one.
    base::StringList values;
    EXPECT_EQ(FillInfoTemplate(W("%"_w1251) + W("Имя"_w1251) + " %Ab" + W("вг"_w1251), Echo, values),
              "{|}" + W("Имя"_w1251) + " {Ab|}" + W("вг"_w1251));
}

// Begin is the position of "%" and End is one past the last character consumed, so End can serve
// as the start of the next search. In this text the first placeholder covers 2 to 11, closing
// bracket included, and the lone "%" covers 14. A start at or beyond the end of the text finds
// nothing.
TEST(InfoPlaceholders, FindReportsTheSpanOfEachPlaceholder) {
    const std::string_view text = "ab%Name[fmt]cd%";
    const auto first = FindInfoPlaceholder(text, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Begin, 2u);
    EXPECT_EQ(first->End, 12u);
    EXPECT_EQ(first->Name, "Name");
    EXPECT_EQ(first->Format, "fmt");
    const auto last = FindInfoPlaceholder(text, first->End);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Begin, 14u);
    EXPECT_EQ(last->End, 15u);
    EXPECT_EQ(last->Name, "");
    EXPECT_FALSE(FindInfoPlaceholder(text, last->End));
    EXPECT_FALSE(FindInfoPlaceholder(text, 100));
}

TEST(InfoFieldValuesList, OneLinePerNameWithItsLastValueAndNoneForEmptyValues) {
    // One answer per placeholder in template order; at() throws if the lookup is called more often
    // than expected, and next shows up as a shifted value if it is called less.
    std::vector<std::string> answers = {"one", "", "two", "three", "", "four"};
    std::size_t next = 0;
    auto lookup = [&](std::string_view, std::string_view) {
        const std::string value = answers.at(next++);
        return tInfoFieldValue{value, value};
    };
    base::StringList values;
    // The list is emptied at the start of a fill, so a line left from an earlier page must not
    // survive.
    values.Add("Stale=old");
    // Names match without regard to case. A=one is overwritten by a=two, B is empty and gets no
    // line, and C=three is removed again when the second %C is empty.
    EXPECT_EQ(FillInfoTemplate("%A,%B,%a,%C,%C,%D", lookup, values), "one,,two,three,,four");
    // A and a share a line named as last written; C's last value was empty.
    EXPECT_EQ(Lines(values), (std::vector<std::string>{"a=two", "D=four"}));
}

TEST(InfoFieldValuesList, ANameThatGoesEmptyAndComesBackMovesToTheEnd) {
    std::vector<std::string> answers = {"1", "2", "", "3"};
    std::size_t next = 0;
    auto lookup = [&](std::string_view, std::string_view) {
        const std::string value = answers.at(next++);
        return tInfoFieldValue{value, value};
    };
    base::StringList values;
    // X=1 and Y=2 are added, the empty third answer removes X, and the fourth adds it anew, now
    // behind Y. Updating a line keeps its place; removing it does not.
    FillInfoTemplate("%X%Y%X%X", lookup, values);
    EXPECT_EQ(Lines(values), (std::vector<std::string>{"Y=2", "X=3"}));
}

// The two answers differ on purpose: mixing up Text and Html would put a raw "<" into the page or
// an entity into the list.
TEST(InfoFieldValuesList, KeepsThePlainValueWhileThePageGetsTheEscapedOne) {
    auto lookup = [](std::string_view, std::string_view) { return tInfoFieldValue{"a<b", "a&lt;b"}; };
    base::StringList values;
    EXPECT_EQ(FillInfoTemplate("<p>%V</p>", lookup, values), "<p>a&lt;b</p>");
    EXPECT_EQ(Lines(values), (std::vector<std::string>{"V=a<b"}));
}

// An exception from the lookup is caught for that one placeholder, so a single bad value does not
// cost the whole page. A lookup that holds no function makes the values empty too, and the list of
// the previous fill is cleared.
TEST(InfoFieldValuesList, AValueThatCannotBeComputedIsEmptyAndTheScanGoesOn) {
    auto lookup = [](std::string_view name, std::string_view) -> tInfoFieldValue {
        if (name == "Bad") throw std::runtime_error("no record");
        return {"ok", "ok"};
    };
    base::StringList values;
    EXPECT_EQ(FillInfoTemplate("[%Good][%Bad][%Good2]", lookup, values), "[ok][][ok]");
    EXPECT_EQ(Lines(values), (std::vector<std::string>{"Good=ok", "Good2=ok"}));
    EXPECT_EQ(FillInfoTemplate("[%Any]", tInfoValueLookup{}, values), "[]");
    EXPECT_TRUE(values.Empty());
}

// Stored values are already formatted, so the formats in the template are skipped: "1=2" appears
// as it is despite "[0.000]". A line is split at its first "=", which keeps the second one in the
// value. Names match in any letter case, the first of two lines with the same name wins, and a
// line without "=" supplies nothing.
TEST(InfoPanelFromValues, UsesTheStoredValuesUnformattedAndEscaped) {
    base::StringList values;
    values.Add("Account_Status=" + W("АКТИВЕН"_w1251));
    values.Add("ACCOUNT_CURRENCY=<b>\"x\"&y");
    values.Add("account_summ=1=2");
    values.Add("Account_Summ=second line loses");
    values.Add("no equals sign");
    EXPECT_EQ(FillInfoTemplateFromValues("%ACCOUNT_STATUS[<i>%s</i>] %account_summ[0.000] "
                                         "(%Account_Currency) %Unknown|%no|%|",
                                         values),
              W("АКТИВЕН"_w1251).append(" 1=2 (&lt;b&gt;&quot;x&quot;&amp;y) |||"));
}

// The whole panel as the service blank builds it: its template, an active credit account.
class ServicePanel : public ::testing::Test {
protected:
    // 123'450'000 is 12345 in units of 1/10000. No last service and no currency lookup are set,
    // because the templates used here do not need them unless a test adds them.
    ServicePanel() {
        in.AccountState = 2;
        in.AccountCurrencyName = W("рубль"_w1251);
        in.AccountCurrencyId = 643;
        tAccountInfoFields info;
        info.Balance = 123'450'000;
        info.AccountType = kAccountCredit;
        in.AccountInfo = info;
        in.Now = base::EncodeDate(2024, 5, 10);
    }

    // Reads the inputs at the time of the call, so a test changes them first and builds after.
    // Each build replaces the contents of values.
    std::string Build(std::string_view text) {
        return FillInfoTemplate(
            text, [&](std::string_view name, std::string_view format) { return GetInfoFieldValue(name, format, in); },
            values);
    }

    tInfoPanelInputs in;
    base::StringList values;
};

TEST_F(ServicePanel, TheResourceTemplateFillsItsFirstLineAndKeepsTheFixedWords) {
    const auto resource = platform::FindResource("TEMPLATE_HTML_1280", "PT_SERVICE_NFO");
    ASSERT_TRUE(resource);
    const std::string page = Build(*resource);

    // Names that GetInfoFieldValue does not know, such as the account number and the address
    // parts, become empty and leave only the fixed words around them, hence ",  д. кв.". They add
    // no line to the list either.
    const std::string body = W("<p>\r\n"
                               "<b>АКТИВЕН</b> Тип:КРЕДИТ На счете:12345,000(рубль)<br>\r\n"
                               "Счет №: Группа:<br>\r\n"
                               "<b><font color=\"#FF0033\" style=\"font-size: 14px\"></font></b><br>\r\n"
                               "Владелец:<br>\r\n"
                               ",  д. кв.<br>\r\n"
                               "\r\n"
                               "</p>\r\n"_w1251);
    EXPECT_NE(page.find(body), std::string::npos) << page;
    // Everything before the body is the template's own text.
    const std::size_t head_end = resource->find("<p>");
    // Comparing the text before <p> byte for byte shows that the scan took nothing in the head for
    // a placeholder.
    EXPECT_EQ(page.substr(0, head_end), resource->substr(0, head_end));
    EXPECT_EQ(Lines(values), (std::vector<std::string>{W("Account_Status=АКТИВЕН"_w1251),
                                                       W("Account_Type=КРЕДИТ"_w1251), "Account_Summ=12345,000",
                                                       W("Account_Currency=рубль"_w1251)}));
}

// The last letter of the second literal is the Latin C, followed by Cyrillic letters; the template
// test checks it as the byte 0x43. Typing the whole word in Cyrillic would make this comparison
// fail.
TEST_F(ServicePanel, TheBuiltInTemplate) {
    in.AccountInfo->Balance = -55'000;
    EXPECT_EQ(Build(GetDefaultInfoTemplate()),
              W("<body scroll=\"no\" color=\"#000\" bgcolor=\"#FFFFC0\" topmargin=\"3\" leftmargin=\"5\" "
                "rightmargin=\"0\" bottommargin=\"0\"><b>АКТИВЕН</b> C"
                "чет:<b>КРЕДИТ</b> На счете:<b><i>-5,50</i></b>(рубль)</body>"_w1251));
}

// The <b> comes from the template's format and stays markup, while the currency name is escaped
// inside it. The list keeps the formatted but unescaped text, so anything that puts a listed value
// into a page has to escape it, as FillInfoTemplateFromValues does.
TEST_F(ServicePanel, ACurrencyNameCannotInjectMarkupButStaysPlainInTheValues) {
    in.AccountCurrencyName = "<img src=x onerror=\"alert(1)\">";
    const std::string page = Build("(%Account_Currency[<b>%s</b>])");
    EXPECT_EQ(page, "(<b>&lt;img src=x onerror=&quot;alert(1)&quot;&gt;</b>)");
    EXPECT_EQ(values.Value("Account_Currency"), "<b><img src=x onerror=\"alert(1)\"></b>");
}

// Both quote characters have to be escaped, since a template may put a value into an attribute
// quoted either way. With only the double quote handled, the first apostrophe would end the title
// attribute.
TEST_F(ServicePanel, ACurrencyNameCannotLeaveAnAttributeQuotedEitherWay) {
    in.AccountCurrencyName = "x' onmouseover='alert(1)\" onclick=\"alert(2)";
    EXPECT_EQ(Build("<b title='%Account_Currency' class=\"%Account_Currency\">"),
              "<b title='x&#39; onmouseover=&#39;alert(1)&quot; onclick=&quot;alert(2)' "
              "class=\"x&#39; onmouseover=&#39;alert(1)&quot; onclick=&quot;alert(2)\">");
}

// "%d" does not fit a word and 1e300 is no date, so both lookups throw; the account type after
// them is still filled in. The outer brackets are page text: the format "%d" ends at the first
// "]".
TEST_F(ServicePanel, ABadFormatOrDateGivesAnEmptyValueOnly) {
    in.AccountInfo->HasLastService = true;
    in.AccountInfo->LastServiceTime = 1e300;
    EXPECT_EQ(Build("[%Account_Status[%d]][%LastServ_Time][%Account_Type]"), W("[][][КРЕДИТ]"_w1251));
    EXPECT_EQ(Lines(values), (std::vector<std::string>{W("Account_Type=КРЕДИТ"_w1251)}));
}

// 20000 placeholders share 2000 names, so each name is written ten times. The list must stay at
// 2000 lines in order of first appearance, which puts N1999 at index 1999.
TEST(InfoPanelBadTemplates, AHugeTemplateKeepsOneLinePerName) {
    std::string text;
    std::string expected;
    for (int i = 0; i < 20'000; ++i) {
        const std::string name = "N" + std::to_string(i % 2000);
        text += "%" + name + "[] ";
        expected += "{" + name + "|} ";
    }
    base::StringList values;
    EXPECT_EQ(FillInfoTemplate(text, Echo, values), expected);
    ASSERT_EQ(values.Count(), 2000);
    EXPECT_EQ(values[1999], "N1999={N1999|}");
}

// Templates of any shape built from the characters the syntax cares about: a page comes
// back, and with nothing to fill the two ways of building agree.
TEST(InfoPanelBadTemplates, AnyMixOfPercentSignsAndBracketsGivesAPage) {
    // Holds the syntax characters, a name's letters, digit and underscore, white space, and two
    // bytes outside ASCII that must not be taken for letters.
    const std::string alphabet = "%[]aZ_9 \r\n\xC0\xFF";
    // A fixed seed repeats the same templates on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(20240510);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 64);
    const auto empty = [](std::string_view, std::string_view) { return tInfoFieldValue{}; };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
        base::StringList values;
        const std::string page = FillInfoTemplate(text, Echo, values);
        // Each placeholder takes at least its "%", so there cannot be more lines than characters.
        EXPECT_LE(values.Count(), int(text.size())) << text;
        const std::string bare = FillInfoTemplate(text, empty, values);
        EXPECT_TRUE(values.Empty());
        // With empty answers only the text outside the placeholders is left. Both builders must
        // agree on it, which shows that they split a template in the same way.
        EXPECT_EQ(bare, FillInfoTemplateFromValues(text, base::StringList{})) << text;
        EXPECT_LE(bare.size(), text.size());
        // Every "%" opens a placeholder or lies inside a format, so none can remain once the
        // values are empty.
        EXPECT_EQ(bare.find('%'), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace pt::service
