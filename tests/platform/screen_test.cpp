#include "src/platform/screen.h"

#include <gtest/gtest.h>

namespace pt::platform {
namespace {

TEST(Screen, DefaultsTo1280By1024At96DpiAndTakesSettings) {
    const ScreenMetrics initial = GetScreenMetrics();
    EXPECT_EQ(initial.width, 1280);
    EXPECT_EQ(initial.height, 1024);
    EXPECT_EQ(initial.dpi, 96);

    SetScreenMetrics({800, 600, 120});
    const ScreenMetrics set = GetScreenMetrics();
    EXPECT_EQ(set.width, 800);
    EXPECT_EQ(set.height, 600);
    EXPECT_EQ(set.dpi, 120);
    SetScreenMetrics(ScreenMetrics{});
}

}  // namespace
}  // namespace pt::platform
