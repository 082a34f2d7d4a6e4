/*
 * Splits path texts at the last folder delimiter and answers where the host program and this
 * module are. Each of the two has its own override behind its own mutex; a non-empty override is
 * answered, otherwise the system is asked once the lock is released. The module's file name is cut
 * from the same override as its path, so the two agree under test.
 */
#include "src/platform/paths.h"

#include <mutex>

#include "src/platform/system_paths.h"

namespace pt::platform {
namespace {

#if defined(_WIN32)
// A drive's colon ends the folder part too: "C:a.txt" splits into "C:" and "a.txt".
constexpr std::string_view kFolderEnds = "\\:";
#else
constexpr std::string_view kFolderEnds = "/";
#endif

// Index just past the folder part.
std::size_t FolderLength(std::string_view path) {
    const std::size_t last = path.find_last_of(kFolderEnds);
    return last == std::string_view::npos ? 0 : last + 1;
}

struct HostOverride {
    std::mutex mutex;
    std::string path;
};

HostOverride& Override() {
    static HostOverride state;
    return state;
}

HostOverride& ModuleOverride() {
    static HostOverride state;
    return state;
}

}  // namespace

std::string ExtractFilePath(std::string_view path) { return std::string(path.substr(0, FolderLength(path))); }

std::string ExtractFileName(std::string_view path) { return std::string(path.substr(FolderLength(path))); }

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const std::size_t folder = FolderLength(path);
    const std::size_t dot = path.find_last_of('.');
    // A dot inside a folder name is no extension: in "/a.b/c" the dot is at 2 but the file name
    // starts at 5, so ext is appended. A name like ".rc" counts as all extension and is replaced
    // whole.
    const std::size_t stem = dot != std::string_view::npos && dot >= folder ? dot : path.size();
    std::string result(path.substr(0, stem));
    result.append(ext);
    return result;
}

std::string HostExecutablePath() {
    {
        HostOverride& o = Override();
        std::lock_guard guard(o.mutex);
        if (!o.path.empty()) return o.path;
    }
    return SystemHostExecutablePath();
}

void SetHostExecutablePathForTesting(std::string path) {
    HostOverride& o = Override();
    std::lock_guard guard(o.mutex);
    o.path = std::move(path);
}

std::string ModulePath() {
    {
        HostOverride& o = ModuleOverride();
        std::lock_guard guard(o.mutex);
        if (!o.path.empty()) return o.path;
    }
    return SystemModulePath();
}

std::string ModuleFileName() {
    {
        HostOverride& o = ModuleOverride();
        std::lock_guard guard(o.mutex);
        if (!o.path.empty()) return ExtractFileName(o.path);
    }
    return SystemModuleFileName();
}

void SetModulePathForTesting(std::string path) {
    HostOverride& o = ModuleOverride();
    std::lock_guard guard(o.mutex);
    o.path = std::move(path);
}

}  // namespace pt::platform
