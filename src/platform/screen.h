// The screen the forms lay themselves out for: the system's metrics (on Linux, headless,
// 1280 x 1024 at 96 DPI) until something sets them.
#pragma once

namespace pt::platform {

struct ScreenMetrics {
    int width = 1280;
    int height = 1024;
    int dpi = 96;
};

ScreenMetrics GetScreenMetrics();
void SetScreenMetrics(const ScreenMetrics& metrics);

}  // namespace pt::platform
