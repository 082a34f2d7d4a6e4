// The window behind a framework handle: the native backend's handles are the windows' own.
#pragma once

#include <windows.h>

#include <cstdint>

namespace pt::win32_testing {

inline HWND Hwnd(std::uint32_t handle) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)); }

}  // namespace pt::win32_testing
