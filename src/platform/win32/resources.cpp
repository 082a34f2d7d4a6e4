// The resources windres compiled into the module, looked up in the module's own resource
// section. Windows matches resource names and types without regard to letter case.
#include "src/platform/resources.h"

#include <windows.h>

#include "src/platform/win32/own_module.h"
#include "src/platform/win32/wide_text.h"

// windows.h names its ANSI/wide pair FindResource; ours is the platform layer's own.
#undef FindResource

namespace pt::platform {

std::optional<std::string_view> FindResource(std::string_view type, std::string_view name) {
    // "#12" would ask for a numbered resource: our resources are all named.
    if (type.empty() || name.empty() || type.front() == '#' || name.front() == '#') return std::nullopt;
    HMODULE module = win32::OwnModule();
    if (module == nullptr) return std::nullopt;
    const std::wstring wideType = win32::ToWide(type);
    const std::wstring wideName = win32::ToWide(name);
    HRSRC info = ::FindResourceW(module, wideName.c_str(), wideType.c_str());
    if (info == nullptr) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(module, info);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) return std::nullopt;
    return std::string_view(static_cast<const char*>(data), ::SizeofResource(module, info));
}

}  // namespace pt::platform
