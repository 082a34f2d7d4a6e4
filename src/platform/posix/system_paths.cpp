#include "src/platform/system_paths.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

namespace pt::platform {
namespace {

// An address inside this module, to ask the loader which file it came from.
void ModuleAnchor() {}

std::string Absolute(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

std::string SystemHostExecutablePath() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A full buffer may hold a cut path: no path rather than a wrong one.
    return length > 0 && std::size_t(length) < sizeof buffer ? std::string(buffer, std::size_t(length)) : std::string();
}

std::string SystemModulePath() {
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(reinterpret_cast<void*>(&ModuleAnchor), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return std::string();
    // The main program's entry has no name: the code is linked into the executable itself.
    if (map == nullptr || map->l_name == nullptr || map->l_name[0] == '\0') return SystemHostExecutablePath();
    return Absolute(map->l_name);
}

std::string SystemModuleFileName() {
    const std::string path = SystemModulePath();
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace pt::platform
