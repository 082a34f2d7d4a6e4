/*
 * Asks Windows which loaded module contains the address of a local function.
 */
#include "src/platform/win32/own_module.h"

namespace pt::platform::win32 {
namespace {

void ModuleAnchor() {}

}  // namespace

HMODULE OwnModule() {
    HMODULE module = nullptr;
    // The reference count stays unchanged, so callers must not free the handle.
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    return ::GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&ModuleAnchor), &module) ? module : nullptr;
}

}  // namespace pt::platform::win32
