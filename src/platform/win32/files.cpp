// Files through the wide API with the log's sharing: a file being appended to stays open to
// other readers and writers. Each append is one write to a handle opened for appending only,
// which the system places at the end as a whole, so lines of several writers never interleave.
#include "src/platform/files.h"

#include <windows.h>

#include "src/platform/win32/wide_text.h"

namespace pt::platform {
namespace {

// Closes the handle on every way out.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (valid()) ::CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool Close() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

DWORD Attributes(const std::string& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(win32::ToApiPath(path).c_str());
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

// A drive root ("C:", "C:\") or a bare share ("\\server\share") exists or not; it cannot be made.
bool IsRoot(const std::string& folder) {
    if (folder.size() <= 3 && folder.size() >= 2 && folder[1] == ':') return true;
    if (folder.size() > 2 && IsDelimiter(folder[0]) && IsDelimiter(folder[1])) {
        const std::size_t server = folder.find_first_of("\\/", 2);
        return server == std::string::npos || folder.find_first_of("\\/", server + 1) == std::string::npos;
    }
    return false;
}

// A writer that shares nothing holds the file only for a moment; this long is waited for it.
constexpr int kSharingRetries = 20;
constexpr DWORD kSharingRetryPauseMs = 10;

HANDLE OpenForAppending(const std::wstring& path) {
    for (int attempt = 0;; ++attempt) {
        HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION ||
            attempt == kSharingRetries)
            return file;
        ::Sleep(kSharingRetryPauseMs);
    }
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x10000000u ? 0x10000000u : DWORD(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // Reads even a file that a writer holds open, as the log is.
    FileHandle file(::CreateFileW(win32::ToApiPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got == 0) return content;
        content.append(buffer, got);
    }
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    FileHandle file(OpenForAppending(win32::ToApiPath(path)));
    if (!file.valid()) return false;
    const bool written = WriteAll(file.get(), bytes);
    return file.Close() && written;
}

bool ForceDirectories(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() && IsDelimiter(folder.back()) && !IsRoot(folder)) folder.pop_back();
    if (folder.empty()) return false;
    if (IsFolder(folder)) return true;
    if (IsRoot(folder)) return false;
    const std::size_t parentEnd = folder.find_last_of("\\/");
    if (parentEnd != std::string::npos && parentEnd > 0 && !ForceDirectories(folder.substr(0, parentEnd + 1)))
        return false;
    return ::CreateDirectoryW(win32::ToApiPath(folder).c_str(), nullptr) != 0 ||
           (::GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(folder));
}

bool DeleteFileAt(const std::string& path) {
    return !path.empty() && ::DeleteFileW(win32::ToApiPath(path).c_str()) != 0;
}

}  // namespace pt::platform
