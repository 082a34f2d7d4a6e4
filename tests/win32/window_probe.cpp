// Whether Wine can make a window on this display at all, asked once before the Windows suites
// run: when it cannot, every suite that shows a form fails, and this says why in one line.
#include <windows.h>

#include <cstdio>

int main() {
    HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        std::printf("no window can be made: error %lu\n", GetLastError());
        return 1;
    }
    DestroyWindow(window);
    std::printf("windows can be made\n");
    return 0;
}
