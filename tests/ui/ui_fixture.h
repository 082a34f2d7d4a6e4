// A fresh application on a 1280 x 1024, 96-DPI screen with the test clock frozen.
#pragma once

#include <gtest/gtest.h>

#include "src/platform/clock.h"
#include "src/platform/screen.h"
#include "src/ui/application.h"
#include "src/ui/form.h"

namespace pt::ui::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetScreenMetrics({1280, 1024, 96});
        platform::SetTestNow(38000.5);
    }
    void TearDown() override { platform::SetScreenMetrics({}); }

    Application app;
};

}  // namespace pt::ui::test
