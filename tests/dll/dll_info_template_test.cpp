// The account panel's template beside the DLL: pt_Service.nfo in the module's own folder
// replaces the built-in one, wherever that folder is and whatever it is called; the same
// file anywhere else (the current folder) does not. The template is seen through the panel
// values a taken blank keeps in its record text: one value for each placeholder it filled.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/dll/dll_test_support.h"
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"

namespace pt::dll_testing {
namespace {

// One placeholder, with a format of its own.
constexpr std::string_view kTemplate = "<p>%Account_Summ[0.000]</p>\r\n";

enum class NfoPlace { kNone, kBesideTheModule, kCurrentFolder };

struct TemplateCase {
    const char* name;
    std::wstring module_folder;  // under a temporary folder
    NfoPlace nfo;
    bool from_file;
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

// Makes the current folder `folder` while it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::wstring& folder) {
        wchar_t previous[MAX_PATH + 1];
        const DWORD length = ::GetCurrentDirectoryW(MAX_PATH + 1, previous);
        previous_.assign(previous, length);
        ::SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentFolder() { ::SetCurrentDirectoryW(previous_.c_str()); }

private:
    std::wstring previous_;
};

class DllInfoTemplate : public ::testing::TestWithParam<TemplateCase>, public testing::ScriptedExchange {};

TEST_P(DllInfoTemplate, TemplateBesideTheModuleFillsThePanel) {
    const TemplateCase& c = GetParam();
    TempFolder temp;
    const std::wstring folder = temp.Path() + c.module_folder + L"\\";
    ASSERT_TRUE(MakeFolders(folder));
    const std::wstring module_path = folder + L"pt_Service.dll";
    ASSERT_TRUE(CopyTo(ModulePath(), module_path));
    const std::wstring elsewhere = temp.Path() + L"current\\";
    ASSERT_TRUE(MakeFolders(elsewhere));
    if (c.nfo != NfoPlace::kNone) {
        const std::wstring nfo_folder = c.nfo == NfoPlace::kBesideTheModule ? folder : elsewhere;
        ASSERT_TRUE(WriteBytes(nfo_folder + L"pt_Service.nfo", kTemplate));
    }
    CurrentFolder current(elsewhere);

    LoadedModule module(module_path);
    ASSERT_TRUE(module.Loaded()) << "LoadLibrary error " << module.Error();
    testing::TestHost host(module.EntryPoints());
    host_values[HR_HOST_VALUE_OPERATOR_ID] = operator_id;
    InstallOn(host);
    ASSERT_TRUE(host.Initialize().result);
    // A taken blank is authorised for view and fills its panel from the account.
    const pt_handle created = CreateBlank(host, {});
    ASSERT_NE(created, 0u);
    const pt_handle taken = CreateBlank(host, SavedText(host, created));
    ASSERT_NE(taken, 0u);
    const std::map<std::string, std::string> lines = RecordLines(SavedText(host, taken));

    if (c.from_file) {
        EXPECT_EQ(lines.count("F.Count") ? lines.at("F.Count") : "", "1");
        EXPECT_EQ(lines.count("F.0") ? lines.at("F.0") : "", "Account_Summ=123,450");
    } else {
        // The built-in template shows the account's state, type, sum and currency.
        std::vector<std::string> fields;
        for (const auto& [name, value] : lines)
            if (name.rfind("F.", 0) == 0 && name != "F.Count") fields.push_back(value.substr(0, value.find('=')));
        std::sort(fields.begin(), fields.end());
        EXPECT_EQ(fields, (std::vector<std::string>{"Account_Currency", "Account_Status", "Account_Summ", "Account_Type"}));
    }
    EXPECT_TRUE(host.Send(created, PM_DESTROY_OBJECT).result);
    EXPECT_TRUE(host.Send(taken, PM_DESTROY_OBJECT).result);
}

INSTANTIATE_TEST_SUITE_P(
    Places, DllInfoTemplate,
    ::testing::Values(TemplateCase{"no_file", L"module", NfoPlace::kNone, false},
                      TemplateCase{"beside_the_module", L"module", NfoPlace::kBesideTheModule, true},
                      TemplateCase{"beside_the_module_in_a_cyrillic_folder", L"Модуль оплаты",
                                   NfoPlace::kBesideTheModule, true},
                      TemplateCase{"in_the_current_folder_only", L"module", NfoPlace::kCurrentFolder, false}),
    [](const ::testing::TestParamInfo<TemplateCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pt::dll_testing
