/*
 * Checks the clock in both modes: frozen at a set date and moved by hand, or following the system.
 * Dates are doubles counting days, with the time of day as the fraction, while the monotonic count
 * is in whole milliseconds. The mode outlives a single test, so the fixture returns to the system
 * clock after each.
 */
#include "src/platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace pt::platform {
namespace {

constexpr double kMay14th2013 = 41408;  // days since 30 December 1899
constexpr double kMsPerDay = 86400000.0;

// At(9, 15, 2, 345) is 33302345 ms after midnight, divided by the length of a day.
double At(int h, int n, int s, int ms) { return kMay14th2013 + (((h * 60 + n) * 60 + s) * 1000 + ms) / kMsPerDay; }

// Rounded because most milliseconds have no exact binary fraction of a day.
long long MsOfDay(double dateTime) { return std::llround((dateTime - std::floor(dateTime)) * kMsPerDay); }

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { UseSystemClock(); }
};

TEST_F(ClockTest, FrozenClockAnswersExactlyWhatWasSet) {
    const double set = At(9, 15, 2, 345);
    SetTestNow(set);
    EXPECT_EQ(Now(), set);
    EXPECT_EQ(Now(), set) << "does not move by itself";
}

TEST_F(ClockTest, AdvanceMovesByWholeMillisecondsAcrossHoursAndDays) {
    SetTestNow(At(9, 59, 59, 999));
    AdvanceTestClock(1);
    EXPECT_EQ(MsOfDay(Now()), 10LL * 3600 * 1000);
    EXPECT_EQ(std::floor(Now()), kMay14th2013);

    SetTestNow(At(23, 59, 59, 999));
    AdvanceTestClock(1);
    EXPECT_EQ(Now(), kMay14th2013 + 1);

    SetTestNow(At(0, 0, 0, 0));
    // 1000 steps of 7 ms must total exactly 7000; errors added up in the fraction would show here.
    for (int i = 0; i < 1000; ++i) AdvanceTestClock(7);
    EXPECT_EQ(MsOfDay(Now()), 7000) << "no drift from repeated small steps";
}

TEST_F(ClockTest, MonotonicCountStandsWithTheFrozenClockAndMovesWithIt) {
    SetTestNow(At(12, 0, 0, 0));
    const std::uint64_t start = MonotonicMs();
    EXPECT_EQ(MonotonicMs(), start);
    AdvanceTestClock(1500);
    EXPECT_EQ(MonotonicMs(), start + 1500);
    SetTestNow(At(8, 0, 0, 0));
    EXPECT_EQ(MonotonicMs(), start + 1500) << "setting the date does not move the count";

    UseSystemClock();
    EXPECT_GE(MonotonicMs(), start + 1500) << "never goes back when the system clock resumes";
}

TEST_F(ClockTest, AdvancingTheRunningClockFreezesItFirst) {
    const double before = Now();
    AdvanceTestClock(60000);
    const double frozen = Now();
    // At least, not equal: the clock runs on until the advance freezes it. The 1e-9 day, under 0.1
    // ms, absorbs rounding.
    EXPECT_GE(frozen - before, 60000 / kMsPerDay - 1e-9);
    EXPECT_EQ(Now(), frozen);
}

TEST_F(ClockTest, SystemClockIsLocalTimeInDaysSince1899) {
    using namespace std::chrono;
    const auto utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const double utcDays = 25569 + double(utcMs) / kMsPerDay;  // 25569: 1 January 1970
    // Local time is within the widest zone offsets of UTC.
    EXPECT_NEAR(Now(), utcDays, 15.0 / 24);
}

}  // namespace
}  // namespace pt::platform
