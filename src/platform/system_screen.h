// What the operating system says about the screen; implemented per platform. Everything else
// reads the metrics through screen.h, which lets tests set them.
#pragma once

#include "src/platform/screen.h"

namespace pt::platform {

ScreenMetrics SystemScreenMetrics();

}  // namespace pt::platform
