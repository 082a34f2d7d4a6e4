/*
 * Measures the primary screen, leaving a field as constructed when Windows reports no positive
 * value.
 */
#include "src/platform/system_screen.h"

#include <windows.h>

namespace pt::platform {

ScreenMetrics SystemScreenMetrics() {
    ScreenMetrics metrics;
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    // Width and height are taken together or not at all.
    if (width > 0 && height > 0) {
        metrics.width = width;
        metrics.height = height;
    }
    if (HDC screen = ::GetDC(nullptr)) {
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        if (dpi > 0) metrics.dpi = dpi;
        ::ReleaseDC(nullptr, screen);
    }
    return metrics;
}

}  // namespace pt::platform
