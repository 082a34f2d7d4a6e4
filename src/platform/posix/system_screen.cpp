// The forms are headless here: no display to ask, so the screen is the one they are designed for.
#include "src/platform/system_screen.h"

namespace pt::platform {

ScreenMetrics SystemScreenMetrics() { return ScreenMetrics{}; }

}  // namespace pt::platform
