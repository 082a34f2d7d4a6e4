// Folders whose names Windows-1251 cannot say: the host's or the module's folder holds a
// character the code page lacks (é, full-width signs, an emoji). The system's look-alikes
// for them ("e", "/", "\", "..") name other, real folders: a twin is set up at each such
// place with an ini file naming a log server and a client library, and the module must
// read, write and load nothing there. The log goes beside the module, saying why, when the
// host's folder cannot be said; beside the host when only the module's cannot.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "tests/dll/dll_test_support.h"

namespace pt::dll_testing {
namespace {

const std::string kLeftOver = ToW1251(L"Зависших объектов: 1");
const std::string kBesideTheModule = ToW1251(L"журнал ведётся в папке модуля");

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

// An ini file naming a log server for the module, and the fake client beside it: a module
// that takes the twin for its host's folder reads the one and loads the other, and the
// client's journal shows it.
void PlantTwin(const std::wstring& folder, const std::wstring& journal) {
    ASSERT_TRUE(MakeFolders(folder));
    ASSERT_TRUE(WriteBytes(folder + L"host.ini", "[Debug]\r\npt_Service.dll=accept@" + ToW1251(journal) + "\r\n"));
    ASSERT_TRUE(CopyTo(FakeLogClientPath(), folder + L"LogClient.dll"));
}

struct UnsayableCase {
    const char* name;
    std::wstring folder;               // under the test's folder
    std::optional<std::wstring> twin;  // the look-alike folder, when it can exist
};

void PrintTo(const UnsayableCase& c, std::ostream* os) { *os << c.name; }

class UnsayableHostFolder : public ::testing::TestWithParam<UnsayableCase> {};

TEST_P(UnsayableHostFolder, NothingIsReadWrittenOrLoadedInALookAlikeFolder) {
    const UnsayableCase& c = GetParam();
    TempFolder temp;
    const std::wstring folder = temp.Path() + c.folder + L"\\";
    const std::wstring journal = temp.Path() + L"journal.txt";
    ASSERT_TRUE(MakeFolders(folder));
    ASSERT_TRUE(CopyTo(ChildHostPath(), folder + L"host.exe"));
    if (c.twin) PlantTwin(temp.Path() + *c.twin, journal);
    const std::wstring module_folder = FolderOf(ModulePath());
    LogWatch beside_module(module_folder);

    const std::optional<DWORD> exit_code =
        RunProgram(folder + L"host.exe", L"\"" + ModulePath() + L"\"", temp.Path());
    ASSERT_TRUE(exit_code) << "the host did not start, error " << ::GetLastError();
    EXPECT_EQ(*exit_code, 0u);

    EXPECT_FALSE(Exists(journal)) << "a client library was loaded from a look-alike folder";
    if (c.twin) {
        EXPECT_FALSE(Exists(temp.Path() + *c.twin + L"Logs")) << "the log went to the look-alike folder";
    }
    EXPECT_FALSE(Exists(temp.Path() + L"Logs"));
    EXPECT_FALSE(Exists(temp.Path() + L"in\\Logs"));
    const std::string added = beside_module.Added();
    EXPECT_NE(added.find(kLeftOver), std::string::npos) << "log beside the module: " << added;
    const std::size_t said = added.find(kBesideTheModule);
    EXPECT_NE(said, std::string::npos) << added;
    EXPECT_EQ(added.find(kBesideTheModule, said + 1), std::string::npos) << "said once: " << added;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnsayableHostFolder,
    ::testing::Values(
        UnsayableCase{"e_acute", L"in\\Caf\x00E9", L"in\\Cafe\\"},
        UnsayableCase{"full_width_solidus", L"in\\a\xFF0F" L"b", L"in\\a\\b\\"},
        UnsayableCase{"full_width_reverse_solidus", L"in\\a\xFF3C" L"b", L"in\\a\\b\\"},
        // in\.. is the test's folder itself.
        UnsayableCase{"full_width_full_stops", L"in\\\xFF0E\xFF0E", L""},
        UnsayableCase{"emoji", L"in\\x\xD83D\xDE00", std::nullopt}),
    [](const ::testing::TestParamInfo<UnsayableCase>& param) { return std::string(param.param.name); });

// The module's own folder cannot be said: no template or log is looked for in its twin, and
// the log still goes beside the host.
TEST(UnsayableModuleFolder, TheLogGoesBesideTheHostAndNothingToTheLookAlike) {
    TempFolder temp;
    const std::wstring module_folder = temp.Path() + L"Caf\x00E9\\";
    const std::wstring twin = temp.Path() + L"Cafe\\";
    const std::wstring host_folder = temp.Path() + L"host\\";
    ASSERT_TRUE(MakeFolders(module_folder));
    ASSERT_TRUE(MakeFolders(twin));
    ASSERT_TRUE(MakeFolders(host_folder));
    ASSERT_TRUE(CopyTo(ModulePath(), module_folder + L"pt_Service.dll"));
    ASSERT_TRUE(CopyTo(ChildHostPath(), host_folder + L"host.exe"));
    LogWatch log(host_folder);

    const std::optional<DWORD> exit_code =
        RunProgram(host_folder + L"host.exe", L"\"" + module_folder + L"pt_Service.dll\"", temp.Path());
    ASSERT_TRUE(exit_code);
    EXPECT_EQ(*exit_code, 0u);

    const std::string added = log.Added();
    EXPECT_NE(added.find(kLeftOver), std::string::npos) << "log beside the host: " << added;
    EXPECT_EQ(added.find(kBesideTheModule), std::string::npos) << added;
    EXPECT_FALSE(Exists(twin + L"Logs"));
    EXPECT_FALSE(Exists(temp.Path() + L"Logs"));
}

}  // namespace
}  // namespace pt::dll_testing
