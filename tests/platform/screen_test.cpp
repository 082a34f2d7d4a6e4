/*
 * Checks that the screen metrics start as the system's and can be replaced; the setting outlives
 * the test, hence the restore at the end.
 */
#include "src/platform/screen.h"

#include <gtest/gtest.h>

#include "src/platform/system_screen.h"

namespace pt::platform {
namespace {

// Local to this unnamed namespace, where EXPECT_EQ would not find it; hence EXPECT_TRUE around a
// plain comparison.
bool operator==(const ScreenMetrics& a, const ScreenMetrics& b) {
    return a.width == b.width && a.height == b.height && a.dpi == b.dpi;
}

TEST(Screen, IsTheSystemsUntilSetAndTakesSettings) {
    const ScreenMetrics system = SystemScreenMetrics();
    EXPECT_GT(system.width, 0);
    EXPECT_GT(system.height, 0);
    EXPECT_GT(system.dpi, 0);
#if !defined(_WIN32)
    // Headless: the screen the forms are designed for.
    EXPECT_TRUE(system == (ScreenMetrics{1280, 1024, 96}));
#endif
    EXPECT_TRUE(GetScreenMetrics() == system);

    SetScreenMetrics({800, 600, 120});
    EXPECT_TRUE(GetScreenMetrics() == (ScreenMetrics{800, 600, 120}));
    SetScreenMetrics(system);
}

}  // namespace
}  // namespace pt::platform
