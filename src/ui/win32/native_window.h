// What the native backend keeps of each window it made, found from the window through a
// window property, and the conversions between windows and the framework's handles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "src/ui/rich_edit.h"
#include "src/ui/win32/win32_backend.h"

namespace pt::ui::win32 {

struct Win32Backend::NativeWindow {
    Win32Backend* backend = nullptr;
    WinControl* control = nullptr;
    HWND hwnd = nullptr;
    // The standard control's own procedure, replaced by the backend's; null for own classes.
    WNDPROC original = nullptr;
    // The font last given to the window.
    HFONT font = nullptr;
    // KeyDown consumed the key: the character it gives is not typed.
    bool dropChar = false;
    // A check list's marks as last drawn, a rich edit's line styles as last applied.
    std::vector<bool> checks;
    std::vector<LineStyle> styles;
};

inline constexpr const wchar_t* kNativeWindowProperty = L"PtServiceNativeWindow";
inline constexpr const wchar_t* kBackendProperty = L"PtServiceBackend";
// Posted to the parking window: bring every shown form's windows in line.
inline constexpr UINT kSyncMessage = WM_APP + 0x51;
// The parking window's timer while a system menu runs: a turn of the menu loop.
inline constexpr UINT_PTR kMenuTurnTimer = 0x5054;
inline constexpr UINT kMenuTurnMs = 50;

// Windows' handles are 32-bit values, in a 32-bit process and in a 64-bit one alike.
inline HWND ToHwnd(std::uint32_t handle) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)); }
inline std::uint32_t ToHandle(HWND window) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}

inline Win32Backend::NativeWindow* NativeWindowOf(HWND window) {
    return static_cast<Win32Backend::NativeWindow*>(GetPropW(window, kNativeWindowProperty));
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace pt::ui::win32
