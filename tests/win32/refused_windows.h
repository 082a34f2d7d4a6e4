// Makes window creation fail on the calling thread while it lives, as a system out of window
// resources would: the first `allowed` windows from now on are made, every later one refused.
#pragma once

#include <windows.h>

namespace pt::win32_testing {

class RefusedWindows {
public:
    explicit RefusedWindows(int allowed) {
        left_ = allowed;
        hook_ = SetWindowsHookExW(WH_CBT, &Refuse, nullptr, GetCurrentThreadId());
    }
    ~RefusedWindows() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    RefusedWindows(const RefusedWindows&) = delete;
    RefusedWindows& operator=(const RefusedWindows&) = delete;
    bool Installed() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && left_-- <= 0) return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline int left_ = 0;
    HHOOK hook_;
};

}  // namespace pt::win32_testing
