#include "src/platform/system_paths.h"

#include <windows.h>

#include "src/platform/win32/own_module.h"
#include "src/platform/win32/wide_text.h"

namespace pt::platform {
namespace {

// The file the module was loaded from; the buffer grows until the path fits, so a long path
// is never cut. Empty when the system cannot say.
std::string ModuleFileName(HMODULE module) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return std::string();
        if (length < buffer.size()) return win32::FromWide(std::wstring_view(buffer.data(), length));
        if (buffer.size() >= 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string SystemHostExecutablePath() { return ModuleFileName(nullptr); }

std::string SystemModulePath() {
    HMODULE module = win32::OwnModule();
    return module != nullptr ? ModuleFileName(module) : std::string();
}

}  // namespace pt::platform
