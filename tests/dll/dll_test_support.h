// What the suites of the built DLL share: the module's path, folders and files by wide
// path of any length, the hourly log file a module writes beside its host, a module loaded
// by path with its three entry points, and a program run as a child process. Everything
// here is plain Windows API, so that the suite sees the files as a host and an operator do.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/host/test_host.h"

namespace pt::dll_testing {

// The built pt_Service.dll, as a file; the same without its debug information, as the suite
// loads it (tests/CMakeLists.txt says why); the fake log-server client and the small host.
std::wstring BuiltModulePath();
std::wstring ModulePath();
std::wstring FakeLogClientPath();
// A library without the log client's entry points.
std::wstring ModulePathProbePath();
std::wstring ChildHostPath();
// The folder of the running test program, with its trailing backslash.
std::wstring OwnFolder();

// Absolute paths of any length: the \\?\ form, which the file API takes past 260 characters.
std::wstring ApiPath(const std::wstring& path);
bool MakeFolders(const std::wstring& path);
bool CopyTo(const std::wstring& from, const std::wstring& to);
bool WriteBytes(const std::wstring& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
void RemoveTree(const std::wstring& path);

// A folder of this test's own under the temporary folder, gone again with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder, with its trailing backslash.
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

// The file the module writes its lines to in the hour `at`:
// <host folder>Logs\YYYY_MM_DD\HH_<module file name>.log.
std::wstring HourlyLogPath(const std::wstring& host_folder, const SYSTEMTIME& at,
                           std::wstring_view module_name = L"pt_Service.dll");

// What a log gained while a test ran: the text added to the hour's file, whichever of the
// hours around the test it went to.
class LogWatch {
public:
    explicit LogWatch(std::wstring host_folder);
    std::string Added() const;

private:
    std::wstring host_folder_;
    SYSTEMTIME start_{};
    std::size_t start_size_ = 0;
};

// A module loaded by path, freed with the object; its entry points found by their names.
class LoadedModule {
public:
    explicit LoadedModule(const std::wstring& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    DWORD Error() const { return error_; }
    // All three found; the defaults (the linked exports) are never handed out for a module.
    bool HasEntryPoints() const;
    testing::EntryPoints EntryPoints() const;
    FARPROC Symbol(const char* name) const;

private:
    HMODULE module_ = nullptr;
    DWORD error_ = 0;
};

// Runs `program` with `arguments` in `current_folder` and waits for it; its exit code, or
// nullopt when it could not be started.
std::optional<DWORD> RunProgram(const std::wstring& program, const std::wstring& arguments,
                                const std::wstring& current_folder);

// PM_CREATE_BLANK for the exchange's host blank (tests/host/scripted_exchange.h), restored
// from `record_text` when one is given; the blank's reference, 0 when refused.
pt_handle CreateBlank(testing::TestHost& host, std::string_view record_text);
// The record text the host stores for a blank (PM_GET_BLANK_DATA).
std::string SavedText(testing::TestHost& host, pt_handle reference);
// A record text's lines as name -> value.
std::map<std::string, std::string> RecordLines(std::string_view text);

// The Windows-1251 bytes of a text written in UTF-16 (the module's own encoding).
std::string ToW1251(std::wstring_view text);

}  // namespace pt::dll_testing
