// A window's class name in lower case: Wine and Windows spell the standard classes differently
// ("Edit", "EDIT"), the tests compare them as the system does, ignoring case.
#pragma once

#include <windows.h>

#include <cwctype>
#include <string>

namespace pt::win32_testing {

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring lower = name;
    for (wchar_t& c : lower) c = wchar_t(std::towlower(c));
    return lower;
}

}  // namespace pt::win32_testing
