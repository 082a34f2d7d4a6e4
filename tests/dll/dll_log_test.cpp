// Where the DLL's log goes on Windows: hourly files in Logs\YYYY_MM_DD\ beside the host
// executable, whatever the folders of the host and of the module are called and however
// long their paths; a log server's client library taken only from beside the host, the
// file whenever the client is missing, broken or refuses; and a module whose resource is
// missing refuses to start, saying so in the log, without bringing the host down.
//
// The line every case looks for is the one a host that leaves a blank behind gets at
// PT_Finalize. The test program is the host for the modules it loads itself; for hosts in
// other folders the small child host (child_host/) is copied there and run.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/dll/dll_test_support.h"
#include "tests/host/test_host.h"

namespace pt::dll_testing {
namespace {

using testing::Message;
using testing::TestHost;

const std::string kLeftOver = ToW1251(L"Зависших объектов: 1");

// A name of `length` characters that is Cyrillic throughout.
std::wstring CyrillicName(std::size_t length) {
    const std::wstring letters = L"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    std::wstring name;
    for (std::size_t i = 0; i < length; ++i) name.push_back(letters[i % letters.size()]);
    return name;
}

// Three levels of 100 Cyrillic characters. A level stays within the 255 bytes a file name
// may have on the disk beneath (a Cyrillic letter is two bytes of UTF-8 there).
std::wstring LongCyrillicFolder() {
    return CyrillicName(100) + L"\\" + CyrillicName(100) + L"\\" + CyrillicName(100);
}

// Starts the module, makes one blank and stops it: the blank is left behind.
void RunHostLeavingABlank(const LoadedModule& module) {
    TestHost host(module.EntryPoints());
    const testing::InitResult started = host.Initialize();
    ASSERT_TRUE(started.result) << "PT_Initialize code " << started.code;
    Message create(37);
    create.U32(9, 0x0B01);
    ASSERT_TRUE(host.Send(0, PM_CREATE_BLANK, create).result);
    std::int32_t code = -1;
    EXPECT_TRUE(host.Finalize(&code));
    EXPECT_EQ(code, RC_OK);
}

// ---- The test program as the host ----

struct ModuleFolderCase {
    const char* name;
    std::wstring folder;  // under a temporary folder; empty: the module where it was built
};

void PrintTo(const ModuleFolderCase& c, std::ostream* os) { *os << c.name; }

class DllModuleFolder : public ::testing::TestWithParam<ModuleFolderCase> {};

TEST_P(DllModuleFolder, ModuleLoadsAndLogsBesideTheHostExecutable) {
    TempFolder temp;
    std::wstring module_path = ModulePath();
    if (!GetParam().folder.empty()) {
        const std::wstring folder = temp.Path() + GetParam().folder + L"\\";
        ASSERT_TRUE(MakeFolders(folder));
        module_path = folder + L"pt_Service.dll";
        ASSERT_TRUE(CopyTo(ModulePath(), module_path));
    }
    LogWatch log(OwnFolder());
    {
        LoadedModule module(module_path);
        ASSERT_TRUE(module.Loaded()) << "LoadLibrary error " << module.Error() << " (path of "
                                     << module_path.size() << " characters)";
        ASSERT_TRUE(module.HasEntryPoints());
        RunHostLeavingABlank(module);
    }
    const std::string added = log.Added();
    EXPECT_NE(added.find(kLeftOver), std::string::npos) << "added to the log: " << added;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DllModuleFolder,
    ::testing::Values(ModuleFolderCase{"built", L""}, ModuleFolderCase{"cyrillic", L"Модуль оплаты"},
                      // Three levels of 100 characters: the module's path is well over 260.
                      ModuleFolderCase{"cyrillic_long", LongCyrillicFolder()}),
    [](const ::testing::TestParamInfo<ModuleFolderCase>& param) { return std::string(param.param.name); });

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
    return TRUE;
}

// The languages the service form's layout resource has in the module at `path`.
std::vector<WORD> LayoutLanguages(const std::wstring& path) {
    std::vector<WORD> languages;
    HMODULE data = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (data == nullptr) return languages;
    ::EnumResourceLanguagesW(data, L"FORM", L"FMSERVICEMTF", &CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    ::FreeLibrary(data);
    return languages;
}

// The form's layout is a resource of the DLL; a copy without it cannot make its form.
TEST(DllStartUp, ModuleWithoutItsFormLayoutRefusesToStartAndSaysWhyInTheLog) {
    TempFolder temp;
    const std::wstring copy = temp.Path() + L"pt_Service.dll";
    ASSERT_TRUE(CopyTo(ModulePath(), copy));
    // The copy's resource directory names the layout under another name: the name is kept
    // there once, as a length and UTF-16 characters.
    ASSERT_EQ(LayoutLanguages(copy).size(), 1u) << "the layout resource was not found in the module";
    std::optional<std::string> bytes = ReadBytes(copy);
    ASSERT_TRUE(bytes);
    const std::wstring name = L"\x000C" L"FMSERVICEMTF";
    const std::string pattern(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(wchar_t));
    const std::size_t at = bytes->find(pattern);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes->find(pattern, at + 1), std::string::npos);
    (*bytes)[at + pattern.size() - 2] = 'X';
    ASSERT_TRUE(WriteBytes(copy, *bytes));
    ASSERT_TRUE(LayoutLanguages(copy).empty()) << "the copy still has its layout";
    LogWatch log(OwnFolder());
    {
        LoadedModule module(copy);
        ASSERT_TRUE(module.Loaded()) << "LoadLibrary error " << module.Error();
        TestHost host(module.EntryPoints());
        const testing::InitResult started = host.Initialize();
        EXPECT_FALSE(started.result);
        EXPECT_EQ(started.code, RC_ERROR);
        // The host may still stop it, and nothing is left to free.
        std::int32_t code = -1;
        EXPECT_TRUE(host.Finalize(&code));
    }
    const std::string added = log.Added();
    EXPECT_NE(added.find("PT_Initialize -> FAIL"), std::string::npos) << "added to the log: " << added;
    EXPECT_NE(added.find("fmServiceMTF"), std::string::npos) << "the line names what is missing: " << added;
}

// ---- Hosts in other folders ----

// A host program copied into `folder` as host.exe, run on the built module from `current`.
std::optional<DWORD> RunChildHost(const std::wstring& folder, const std::wstring& current) {
    const std::wstring host = folder + L"host.exe";
    if (!CopyTo(ChildHostPath(), host)) return std::nullopt;
    return RunProgram(host, L"\"" + ModulePath() + L"\"", current);
}

struct HostFolderCase {
    const char* name;
    std::wstring folder;
};

void PrintTo(const HostFolderCase& c, std::ostream* os) { *os << c.name; }

class DllHostFolder : public ::testing::TestWithParam<HostFolderCase> {};

TEST_P(DllHostFolder, LogIsWrittenBesideTheHostWhateverItsFolderIsCalled) {
    TempFolder temp;
    const std::wstring folder = temp.Path() + GetParam().folder + L"\\";
    ASSERT_TRUE(MakeFolders(folder));
    LogWatch log(folder);
    const std::optional<DWORD> exit_code = RunChildHost(folder, temp.Path());
    ASSERT_TRUE(exit_code) << "the host did not start, error " << ::GetLastError();
    EXPECT_EQ(*exit_code, 0u);
    const std::string added = log.Added();
    EXPECT_NE(added.find(kLeftOver), std::string::npos) << "log beside the host: " << added;
    EXPECT_FALSE(Exists(temp.Path() + L"Logs")) << "the log went to the current folder";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DllHostFolder,
    ::testing::Values(HostFolderCase{"plain", L"host"}, HostFolderCase{"cyrillic", L"Рабочее место оператора"},
                      // A program path over 260 characters cannot be started at all; a long
                      // name that still can.
                      HostFolderCase{"cyrillic_long_name", CyrillicName(120)}),
    [](const ::testing::TestParamInfo<HostFolderCase>& param) { return std::string(param.param.name); });

// ---- The log server's client library ----

enum class ClientFile { kNone, kFake, kGarbage, kWithoutEntryPoints };
enum class ClientPlace { kBesideTheHost, kCurrentFolder };

struct ClientCase {
    const char* name;
    ClientFile file;
    ClientPlace place;
    const char* mode;        // how the fake client behaves (fake_log_client.cpp)
    bool client_takes_line;  // the line reaches the client
    bool file_takes_line;    // the line reaches the log file
};

void PrintTo(const ClientCase& c, std::ostream* os) { *os << c.name; }

class DllLogClient : public ::testing::TestWithParam<ClientCase> {};

TEST_P(DllLogClient, LinesGoToTheClientBesideTheHostElseToTheFile) {
    const ClientCase& c = GetParam();
    TempFolder temp;
    const std::wstring host_folder = temp.Path() + L"host\\";
    const std::wstring current = temp.Path() + L"current\\";
    ASSERT_TRUE(MakeFolders(host_folder));
    ASSERT_TRUE(MakeFolders(current));
    const std::wstring journal = temp.Path() + L"journal.txt";
    // The host's ini file names the server for this module; the fake client takes its
    // behaviour and its journal from the name.
    const std::string server = std::string(c.mode) + "@" + ToW1251(journal);
    ASSERT_TRUE(WriteBytes(host_folder + L"host.ini", "[Debug]\r\npt_Service.dll=" + server + "\r\n"));
    const std::wstring client = (c.place == ClientPlace::kBesideTheHost ? host_folder : current) + L"LogClient.dll";
    switch (c.file) {
    case ClientFile::kNone:
        break;
    case ClientFile::kFake:
        ASSERT_TRUE(CopyTo(FakeLogClientPath(), client));
        break;
    case ClientFile::kGarbage:
        ASSERT_TRUE(WriteBytes(client, "MZ this is not a library"));
        break;
    case ClientFile::kWithoutEntryPoints:
        ASSERT_TRUE(CopyTo(ModulePathProbePath(), client));
        break;
    }

    LogWatch log(host_folder);
    const std::optional<DWORD> exit_code = RunChildHost(host_folder, current);
    ASSERT_TRUE(exit_code);
    EXPECT_EQ(*exit_code, 0u);

    const std::string sent = ReadBytes(journal).value_or(std::string());
    const std::string line = "|host.exe|pt_Service.dll||" + kLeftOver;
    EXPECT_EQ(sent.find(line) != std::string::npos, c.client_takes_line) << "journal: " << sent;
    if (c.client_takes_line) {
        // Connected once with the server's name, and let go when the module stopped.
        EXPECT_EQ(sent.rfind("DLL_Initialize|" + server + "|", 0), 0u) << sent;
        EXPECT_NE(sent.find("DLL_Finalize"), std::string::npos) << sent;
    }
    const std::string added = log.Added();
    EXPECT_EQ(added.find(kLeftOver) != std::string::npos, c.file_takes_line) << "log file: " << added;
}

INSTANTIATE_TEST_SUITE_P(
    Clients, DllLogClient,
    ::testing::Values(
        ClientCase{"accepting_client_beside_host", ClientFile::kFake, ClientPlace::kBesideTheHost, "accept", true, false},
        ClientCase{"refusing_client_beside_host", ClientFile::kFake, ClientPlace::kBesideTheHost, "refuse", true, true},
        ClientCase{"client_only_in_current_folder", ClientFile::kFake, ClientPlace::kCurrentFolder, "accept", false,
                   true},
        ClientCase{"server_down", ClientFile::kFake, ClientPlace::kBesideTheHost, "down", true, true},
        ClientCase{"no_client", ClientFile::kNone, ClientPlace::kBesideTheHost, "accept", false, true},
        ClientCase{"broken_client", ClientFile::kGarbage, ClientPlace::kBesideTheHost, "accept", false, true},
        ClientCase{"client_without_its_entry_points", ClientFile::kWithoutEntryPoints, ClientPlace::kBesideTheHost,
                   "accept", false, true}),
    [](const ::testing::TestParamInfo<ClientCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pt::dll_testing
