// The roundings of times sent to the tariff subsystem, over every second of a day: a time
// on a whole second must keep that second and its minute.
#include <gtest/gtest.h>

#include <cstdint>

#include "src/base/date_time.h"
#include "src/blank/tariff_time.h"

namespace pt::blank {
namespace {

TEST(TariffTime, WholeSecondsKeepTheirSecondAndMinute) {
    const double day = base::EncodeDate(2024, 1, 17);
    const auto day_seconds = std::int64_t(day) * 86400;
    int wrong_seconds = 0;
    int wrong_minutes = 0;
    for (int s = 0; s < 86400; ++s) {
        const double t = day + base::EncodeTime(s / 3600, s / 60 % 60, s % 60, 0);
        if (TariffTimeToSecond(t) != double(day_seconds + s) / 86400.0) ++wrong_seconds;
        if (TariffTimeToMiddleOfMinute(t) != (double(day_seconds / 60 + s / 60) + 0.5) / 1440.0) ++wrong_minutes;
    }
    EXPECT_EQ(wrong_seconds, 0);
    EXPECT_EQ(wrong_minutes, 0);
}

TEST(TariffTime, FractionsAreCut) {
    const double day = base::EncodeDate(2024, 1, 17);
    struct Case {
        int h, n, s, ms;
    } cases[] = {{10, 10, 30, 999}, {10, 10, 30, 500}, {10, 10, 59, 999}, {23, 59, 59, 999}, {0, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << ":" << c.n << ":" << c.s << "." << c.ms);
        const double t = day + base::EncodeTime(c.h, c.n, c.s, c.ms);
        const std::int64_t second = std::int64_t(day) * 86400 + c.h * 3600 + c.n * 60 + c.s;
        EXPECT_EQ(TariffTimeToSecond(t), double(second) / 86400.0);
        EXPECT_EQ(TariffTimeToMiddleOfMinute(t), (double(second / 60) + 0.5) / 1440.0);
    }
}

}  // namespace
}  // namespace pt::blank
