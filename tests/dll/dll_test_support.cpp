/*
 * Groundwork for the tests that load the module as a real DLL: paths, scratch folders, log
 * reading, loading, child processes, and the messages that create a blank and read its text back.
 * The file helpers send paths through ApiPath, so callers pass full paths with backslashes.
 * Failures come back as return values, leaving the test to assert. Order matters for two types: a
 * LogWatch must exist before the action whose log lines it collects, and a LoadedModule must
 * outlive the entry points taken from it.
 */
#include "tests/dll/dll_test_support.h"

#include <atomic>
#include <cwchar>

#include "tests/host/scripted_exchange.h"

namespace pt::dll_testing {
namespace {

// The build's paths come with forward slashes; the API and the module's own paths have
// backslashes, and the log's path is compared as text.
std::wstring FromBuildPath(const char* path) {
    std::wstring wide;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended. Bytes are
    // widened singly, so only ASCII paths are sure to survive: "C:/b/x.dll" becomes "C:\b\x.dll".
    for (const char* c = path; *c != '\0'; ++c) wide.push_back(*c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c)));
    return wide;
}

constexpr pt_handle kSession = 0x0000'5E55;

// Keeps the trailing separator, so a file name can be appended directly: "C:\a\b.exe" gives
// "C:\a\".
std::wstring Folder(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

std::wstring BuiltModulePath() { return FromBuildPath(PT_DLL_PATH); }
std::wstring ModulePath() { return FromBuildPath(PT_DLL_LOADED); }
std::wstring FakeLogClientPath() { return FromBuildPath(PT_FAKE_LOG_CLIENT); }
std::wstring ModulePathProbePath() { return FromBuildPath(PT_MODULE_PATH_PROBE); }
std::wstring ChildHostPath() { return FromBuildPath(PT_CHILD_HOST); }

std::wstring OwnFolder() {
    // Room for the longest path Windows allows, so the name is not cut at MAX_PATH.
    std::wstring buffer(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    buffer.resize(length);
    return Folder(buffer);
}

// The prefix lifts the MAX_PATH limit and turns off path normalisation: forward slashes, "..", and
// relative paths are no longer resolved, so the path must already be full.
std::wstring ApiPath(const std::wstring& path) {
    if (path.rfind(LR"(\\?\)", 0) == 0) return path;
    return LR"(\\?\)" + path;
}

// Expects a path starting with a drive letter and no prefix. The search starts at 3 to step over
// the root's backslash: "C:\a\b\" creates "C:\a", then "C:\a\b".
bool MakeFolders(const std::wstring& path) {
    // Each level in turn, from the drive down; a level that is there already is fine.
    for (std::size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        const std::wstring level = ApiPath(path.substr(0, at));
        if (!::CreateDirectoryW(level.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    // Without a trailing backslash the loop never reaches the last level, so it is made here.
    if (path.back() != L'\\' && !::CreateDirectoryW(ApiPath(path).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    return true;
}

// FALSE lets the copy replace a file already there.
bool CopyTo(const std::wstring& from, const std::wstring& to) {
    return ::CopyFileW(ApiPath(from).c_str(), ApiPath(to).c_str(), FALSE) != 0;
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
    HANDLE file = ::CreateFileW(ApiPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A short write counts as failure, and the handle is closed either way.
    const bool ok = ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    ::CloseHandle(file);
    return ok;
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
    // Sharing for writing lets a log be read while its writer still has it open.
    HANDLE file = ::CreateFileW(ApiPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    // Read in one piece: the DLL with its debug information is tens of megabytes, and a
    // string grown by doubling would need several times that in a 32-bit address space.
    LARGE_INTEGER size{};
    std::string bytes;
    if (::GetFileSizeEx(file, &size)) bytes.resize(std::size_t(size.QuadPart));
    DWORD read = 0;
    // An empty file is a successful read of an empty string, distinct from the nullopt of a file
    // that cannot be opened.
    const bool ok = bytes.empty() || (::ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) &&
                                      read == bytes.size());
    ::CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(ApiPath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Works depth first, because only an empty folder can be removed, and closes the search before
// removing the folder it was listing. Errors are ignored, so a file still in use stays behind with
// its folders.
void RemoveTree(const std::wstring& path) {
    const std::wstring folder = path.back() == L'\\' ? path : path + L'\\';
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(ApiPath(folder + L'*').c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + name);
            else
                ::DeleteFileW(ApiPath(folder + name).c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(ApiPath(folder.substr(0, folder.size() - 1)).c_str());
}

TempFolder::TempFolder() {
    // The process id separates test programs running at once, the counter the folders within one:
    // process 1234 gets pt_dll_1234_1, then pt_dll_1234_2.
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    wchar_t name[64];
    std::swprintf(name, 64, L"pt_dll_%lu_%d\\", ::GetCurrentProcessId(), ++counter);
    path_ = std::wstring(temp, length) + name;
    MakeFolders(path_);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

// The folder must end in a backslash. Month 3, day 5, hour 7 end up zero-padded, as in
// "_03_05\07_".
std::wstring HourlyLogPath(const std::wstring& host_folder, const SYSTEMTIME& at, std::wstring_view module_name) {
    wchar_t tail[64];
    std::swprintf(tail, 64, L"Logs\\%04u_%02u_%02u\\%02u_", at.wYear, at.wMonth, at.wDay, at.wHour);
    return host_folder + tail + std::wstring(module_name) + L".log";
}

LogWatch::LogWatch(std::wstring host_folder) : host_folder_(std::move(host_folder)) {
    ::GetLocalTime(&start_);
    // A log that does not exist yet counts as size 0, so all of it is later reported as added.
    start_size_ = ReadBytes(HourlyLogPath(host_folder_, start_)).value_or(std::string()).size();
}

// With 100 bytes at the start and 140 now, the last 40 are returned. If the hour has changed, the
// whole log of the current hour follows. Only these two files are read, so a watch should span one
// change of hour at most.
std::string LogWatch::Added() const {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::wstring first = HourlyLogPath(host_folder_, start_);
    std::string added = ReadBytes(first).value_or(std::string());
    added.erase(0, std::min(start_size_, added.size()));
    const std::wstring second = HourlyLogPath(host_folder_, now);
    if (second != first) added += ReadBytes(second).value_or(std::string());
    return added;
}

LoadedModule::LoadedModule(const std::wstring& path) {
    // No system error box for a file that is not a module.
    const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    module_ = ::LoadLibraryExW(ApiPath(path).c_str(), nullptr, 0);
    // Read before the error mode is restored, since a later system call may overwrite the last
    // error.
    error_ = module_ ? 0 : ::GetLastError();
    ::SetErrorMode(previous);
}

LoadedModule::~LoadedModule() {
    if (module_) ::FreeLibrary(module_);
}

FARPROC LoadedModule::Symbol(const char* name) const { return module_ ? ::GetProcAddress(module_, name) : nullptr; }

bool LoadedModule::HasEntryPoints() const {
    return Symbol("PT_Initialize") && Symbol("PT_ProcessMessage") && Symbol("PT_Finalize");
}

// A missing export stays null here, so check HasEntryPoints first. The pointers dangle once this
// object unloads the library.
testing::EntryPoints LoadedModule::EntryPoints() const {
    testing::EntryPoints entry;
    entry.initialize = reinterpret_cast<decltype(entry.initialize)>(reinterpret_cast<void*>(Symbol("PT_Initialize")));
    entry.process_message =
        reinterpret_cast<decltype(entry.process_message)>(reinterpret_cast<void*>(Symbol("PT_ProcessMessage")));
    entry.finalize = reinterpret_cast<decltype(entry.finalize)>(reinterpret_cast<void*>(Symbol("PT_Finalize")));
    return entry;
}

std::optional<DWORD> RunProgram(const std::wstring& program, const std::wstring& arguments,
                                const std::wstring& current_folder) {
    // CreateProcessW may write into the command line, so it needs a modifiable buffer. Arguments
    // are appended as given; the caller quotes them.
    std::wstring command = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(ApiPath(program).c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          current_folder.c_str(), &startup, &process))
        return std::nullopt;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return code;
}

pt_handle CreateBlank(testing::TestHost& host, std::string_view record_text) {
    // 9 host handle, 13 session, 17/21 key halves, 25/29 stored data (length, offset); the
    // reference comes back at 33.
    constexpr std::size_t kDataOffset = 37;
    // The text follows the 37-byte fixed part: 100 bytes of text make a 137-byte record with 100
    // at 25 and 37 at 29.
    testing::Message m(kDataOffset + record_text.size());
    m.U32(9, testing::ScriptedExchange::kHostHandle)
        .U32(13, kSession)
        .I32(17, testing::ScriptedExchange::kKeyId)
        .I32(21, testing::ScriptedExchange::kKeyBase);
    if (!record_text.empty())
        m.I32(25, std::int32_t(record_text.size())).I32(29, std::int32_t(kDataOffset)).Raw(kDataOffset, record_text);
    // Sent to reference 0, as the blank does not exist yet. A refusal also returns 0.
    const testing::Reply reply = host.Send(0, PM_CREATE_BLANK, m);
    return reply.result ? reply.record.View().U32(33) : 0;
}

std::string SavedText(testing::TestHost& host, pt_handle reference) {
    // 9 room in, bytes written out; the text from 13.
    constexpr std::int32_t kRoom = 65536;
    testing::Message m(13 + std::size_t(kRoom));
    m.I32(9, kRoom);
    const testing::Reply reply = host.Send(reference, PM_GET_BLANK_DATA, m);
    const std::int32_t length = reply.record.View().I32(9);
    // The reply reuses the field that carried the room, so its length is checked before that many
    // bytes are read.
    if (!reply.result || length <= 0 || length > kRoom) return {};
    const auto bytes = reply.record.View().Bytes(13, std::size_t(length));
    return std::string(bytes.begin(), bytes.end());
}

// Splits at the first "=", so "a=b=c" gives "a" the value "b=c". Lines without one are dropped,
// and a repeated name keeps its last value.
std::map<std::string, std::string> RecordLines(std::string_view text) {
    std::map<std::string, std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 2;
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) lines[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    return lines;
}

// The first call measures, the second fills. Empty text returns early because the API rejects a
// zero length. With flags 0, characters outside the code page become look-alikes where one exists:
// "é" turns into "e".
std::string ToW1251(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int size = ::WideCharToMultiByte(1251, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    ::WideCharToMultiByte(1251, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace pt::dll_testing
