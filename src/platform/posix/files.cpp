/*
 * Does file and folder work through plain POSIX calls and reports a system failure in the result,
 * without its cause. Reading and appending each open the file anew, hold it in a Descriptor and
 * repeat calls that a signal interrupted. Missing folders are made by recursion, the outermost
 * first.
 */
#include "src/platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pt::platform {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Gives the descriptor up before closing it, so that the destructor can't close the same
    // number again after another open has reused it. Some write errors show up only at close,
    // hence the result.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked; the rest goes in the next round.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat info {};
    // stat follows links: a link to a regular file counts, a dangling one does not.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        content.append(buffer, std::size_t(got));
    }
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    // Opened for appending, each write lands at the end as a whole: other writers of the
    // file need no lock, and their lines and ours never interleave.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (file.get() < 0) return false;
    const bool written = WriteAll(file.get(), bytes);
    return file.Close() && written;
}

bool ForceDirectories(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return false;
    if (IsFolder(folder)) return true;
    const std::size_t parentEnd = folder.find_last_of('/');
    // For "/a/b" parentEnd is 2, so "/a" is made first. For "/a" it is 0 and for "a" there is
    // none, which ends the recursion.
    if (parentEnd != std::string::npos && parentEnd > 0 && !ForceDirectories(folder.substr(0, parentEnd)))
        return false;
    // Another process may create the folder after the check above, so EEXIST is success as long as
    // a folder, not a file, has the name.
    return ::mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(folder));
}

bool DeleteFileAt(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace pt::platform
