// Libraries come only from known folders: a plain name from the host executable's folder or
// the system folder, a path from where it points. The current folder is never searched, so a
// file planted there cannot be loaded in place of ours. A broken file fails quietly, with no
// system error box in front of the operator.
#include "src/platform/dynamic_library.h"

#include <windows.h>

#include "src/platform/win32/wide_text.h"

namespace pt::platform {
namespace {

bool IsPlainName(const std::string& nameOrPath) { return nameOrPath.find_first_of("\\/:") == std::string::npos; }

HMODULE LoadQuietly(const std::wstring& file, DWORD flags) {
    DWORD previous = 0;
    const bool changed = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous) != 0;
    HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr, flags);
    if (changed) ::SetThreadErrorMode(previous, nullptr);
    return module;
}

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    HMODULE module = nullptr;
    if (IsPlainName(nameOrPath)) {
        module = LoadQuietly(win32::ToWide(nameOrPath), LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    } else if (win32::IsAbsolutePath(std::string_view(nameOrPath))) {
        // The search flags need an absolute path; a relative one would mean the current folder.
        module = LoadQuietly(win32::ToApiPath(nameOrPath), LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    if (module == nullptr) return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() { ::FreeLibrary(static_cast<HMODULE>(handle_)); }

void* DynamicLibrary::Symbol(const char* name) const {
    if (name == nullptr) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace pt::platform
