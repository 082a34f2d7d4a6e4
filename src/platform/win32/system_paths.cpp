#include "src/platform/system_paths.h"

#include <windows.h>

#include "src/platform/win32/own_module.h"
#include "src/platform/win32/wide_text.h"

namespace pt::platform {
namespace {

// The file the module was loaded from; the buffer grows until the path fits, so a long path
// is never cut. Empty when the system cannot say.
std::wstring WideModuleFileName(HMODULE module) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return buffer.substr(0, length);
        if (buffer.size() >= 32768) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

// Empty also when Windows-1251 cannot say the path: every file found from it would otherwise
// be looked for in a look-alike folder.
std::string ModuleFileName(HMODULE module) {
    return win32::ExactFromWide(WideModuleFileName(module)).value_or(std::string());
}

}  // namespace

std::string SystemHostExecutablePath() { return ModuleFileName(nullptr); }

std::string SystemModulePath() {
    HMODULE module = win32::OwnModule();
    return module != nullptr ? ModuleFileName(module) : std::string();
}

std::string SystemModuleFileName() {
    HMODULE module = win32::OwnModule();
    if (module == nullptr) return std::string();
    const std::wstring path = WideModuleFileName(module);
    const std::wstring_view name = std::wstring_view(path).substr(path.find_last_of(L"\\/") + 1);
    return win32::ExactFromWide(name).value_or(std::string());
}

}  // namespace pt::platform
