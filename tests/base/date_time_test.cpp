/*
 * Pins the conversion between calendar parts and a date-time held in a double: whole days from 30
 * December 1899, with the time of day as the fraction. The tests go from encoding and its limits
 * through decoding to truncation and weekdays. Many of them work on negative values, where the
 * fraction still counts forward from the start of the day, so plain floor or subtraction on the
 * raw number gives wrong answers.
 */
#include "src/base/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pt::base {
namespace {

// Uses EXPECT rather than ASSERT, so one call reports each part that differs. The arguments follow
// the field order of DateTimeParts, with n for the minute.
void ExpectParts(const DateTimeParts& p, int y, int m, int d, int h, int n, int s, int ms) {
    EXPECT_EQ(p.year, y);
    EXPECT_EQ(p.month, m);
    EXPECT_EQ(p.day, d);
    EXPECT_EQ(p.hour, h);
    EXPECT_EQ(p.minute, n);
    EXPECT_EQ(p.second, s);
    EXPECT_EQ(p.millisecond, ms);
}

TEST(DateTime, EncodesDatesAsDaysFromTheEpoch) {
    struct Case {
        int y, m, d;
        double expected;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},  {1900, 1, 1, 2},     {1899, 12, 29, -1},
        {2013, 5, 14, 41408}, {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        // No expected value here has a fraction, so 0.5 left in place would show that the function
        // returned true without storing a result.
        double out = 0.5;
        EXPECT_TRUE(TryEncodeDate(c.y, c.m, c.d, out)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(out, c.expected) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.expected);
    }
}

TEST(DateTime, RejectsDatesThatDoNotExist) {
    struct Case {
        int y, m, d;
    };
    const Case cases[] = {{2013, 13, 1}, {2013, 0, 1},  {2013, 4, 31},   {2013, 2, 29}, {1900, 2, 29},
                          {2013, 1, 0},  {2013, 1, 32}, {0, 1, 1},       {10000, 1, 1}, {-1, 1, 1},
                          {2013, -1, 5}, {2013, 6, -1}, {65535, 65535, 65535}};
    for (const auto& c : cases) {
        double out = 0.5;
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, out)) << c.y << "-" << c.m << "-" << c.d;
        // A refused date must leave the caller's variable as it was; the throwing form reports the
        // same dates by ConvertError.
        EXPECT_EQ(out, 0.5);
        EXPECT_THROW(EncodeDate(c.y, c.m, c.d), ConvertError);
    }
    double out = 0;
    EXPECT_TRUE(TryEncodeDate(2012, 2, 29, out));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
}

TEST(DateTime, ValidatesTimes) {
    double out = 0;
    EXPECT_TRUE(TryEncodeTime(12, 0, 0, 0, out));
    EXPECT_EQ(out, 0.5);
    EXPECT_TRUE(TryEncodeTime(23, 59, 59, 999, out));
    // The last millisecond of a day is 86399999/86400000, which must stay below 1 or it would run
    // into the next day.
    EXPECT_LT(out, 1.0);
    struct Case {
        int h, n, s, ms;
    };
    const Case bad[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000},
                        {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};
    for (const auto& c : bad) {
        out = 0.25;
        EXPECT_FALSE(TryEncodeTime(c.h, c.n, c.s, c.ms, out)) << c.h << ":" << c.n << ":" << c.s << "." << c.ms;
        EXPECT_EQ(out, 0.25);
        EXPECT_THROW(EncodeTime(c.h, c.n, c.s, c.ms), ConvertError);
    }
}

// Every second of a day, on dates on both sides of the epoch, comes back as itself: the
// decoder must not turn 10:15:07 into 10:15:06.999.
TEST(DateTime, EveryEncodedSecondDecodesExactly) {
    // 29 December 1899 is day -1 and year 1 lies far below zero, so both signs are covered, as are
    // the two ends of the calendar where doubles are coarsest.
    for (const int year : {1, 1899, 2013, 9999}) {
        const int day = year == 1899 ? 29 : 14;
        const int month = year == 1899 ? 12 : 5;
        for (int second = 0; second < 86400; ++second) {
            // Second 36907 splits into 36907 / 3600 = 10, 615 % 60 = 15 and 36907 % 60 = 7, that
            // is 10:15:07.
            const DateTimeParts in{year, month, day, second / 3600, second / 60 % 60, second % 60, 0};
            const DateTimeParts out = DecodeDateTime(EncodeDateTime(in));
            // ASSERT leaves the test at the first mismatch; with 345600 rounds, EXPECT could flood
            // the log.
            ASSERT_EQ(out.second, in.second) << year << " " << second;
            ASSERT_EQ(out.minute, in.minute) << year << " " << second;
            ASSERT_EQ(out.hour, in.hour) << year << " " << second;
            ASSERT_EQ(out.day, in.day) << year << " " << second;
            ASSERT_EQ(out.millisecond, 0) << year << " " << second;
        }
    }
    // The plain sum of a date and a time also decodes exactly.
    ExpectParts(DecodeDateTime(EncodeDate(2013, 5, 14) + EncodeTime(10, 15, 7, 0)), 2013, 5, 14, 10, 15, 7, 0);
    ExpectParts(DecodeDateTime(EncodeDate(2013, 5, 14) + EncodeTime(23, 59, 59, 999)), 2013, 5, 14, 23, 59, 59, 999);
}

TEST(DateTime, ValuesBeforeTheEpochCountTheTimeForwardFromTheirDay) {
    // The whole part -1 names 29 December and 0.25 is added as 06:00. In -0.5 the whole part is 0,
    // so it means noon on 30 December, the same moment as +0.5.
    ExpectParts(DecodeDateTime(-1.25), 1899, 12, 29, 6, 0, 0, 0);
    ExpectParts(DecodeDateTime(-0.5), 1899, 12, 30, 12, 0, 0, 0);
    EXPECT_EQ(EncodeDateTime({1899, 12, 29, 6, 0, 0, 0}), -1.25);
    // For a negative day the time is subtracted: -1 - 0.25 = -1.25. Adding it would give -0.75,
    // which is 18:00 on the next day.
    EXPECT_EQ(CombineDateTime(-1, 0.25), -1.25);
    EXPECT_EQ(CombineDateTime(2, 0.25), 2.25);
}

TEST(DateTime, RoundingUpToMidnightMovesToTheNextDay) {
    // The value is about 0.009 ms short of midnight, so rounding to milliseconds fills the day and
    // must carry into the date. Below zero the carry goes from day -1 to day 0.
    ExpectParts(DecodeDateTime(41408.9999999999), 2013, 5, 15, 0, 0, 0, 0);
    ExpectParts(DecodeDateTime(-1.9999999999), 1899, 12, 30, 0, 0, 0, 0);
}

TEST(DateTime, RefusesValuesOutsideTheCalendar) {
    // 2958466 is one day past 31 December 9999 and -693594 one day before 1 January of year 1.
    // Doubles of this size are about 5e-10 apart, so the last literal is stored as exactly
    // 2958466.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e10, -1e10, 2958466.0, -693594.0,
                          2958465.99999999999};
    for (double value : bad) {
        // The sevens are markers: a failed decode must not touch any part.
        DateTimeParts parts{7, 7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(TryDecodeDateTime(value, parts)) << value;
        ExpectParts(parts, 7, 7, 7, 7, 7, 7, 7);
        EXPECT_THROW(DecodeDateTime(value), ConvertError) << value;
        EXPECT_THROW(TruncToSecond(value), ConvertError) << value;
    }
    DateTimeParts parts;
    // Numerically below the lowest date, -693593, yet valid: it is noon on that first day. A range
    // check on the raw number would wrongly refuse it.
    EXPECT_TRUE(TryDecodeDateTime(-693593.5, parts));
    ExpectParts(parts, 1, 1, 1, 12, 0, 0, 0);
}

TEST(DateTime, TruncatesToWholeUnits) {
    const double t = EncodeDateTime({2013, 5, 14, 10, 15, 7, 890});
    ExpectParts(DecodeDateTime(TruncToSecond(t)), 2013, 5, 14, 10, 15, 7, 0);
    ExpectParts(DecodeDateTime(TruncToMinute(t)), 2013, 5, 14, 10, 15, 0, 0);
    ExpectParts(DecodeDateTime(TruncToHour(t)), 2013, 5, 14, 10, 0, 0, 0);
    EXPECT_EQ(TruncToDay(t), 41408);
    EXPECT_EQ(DateOf(t), 41408);
    // Compared exactly, so truncation has to give the same double as encoding the shortened parts.
    EXPECT_EQ(TruncToHour(t), EncodeDateTime({2013, 5, 14, 10, 0, 0, 0}));
    EXPECT_EQ(TimeOf(t), EncodeTime(10, 15, 7, 890));

    // Before the epoch the units are cut from the time of day, not from the raw number.
    const double before = EncodeDateTime({1899, 12, 29, 18, 30, 0, 0});
    EXPECT_EQ(TruncToDay(before), -1);
    // 18:30 on day -1 is about -1.7708. Rounding that down to a whole hour would give about
    // -1.7917, which is 19:00; the right answer keeps hour 18, or -1.75.
    EXPECT_EQ(TruncToHour(before), -1.75);
    EXPECT_EQ(TimeOf(before), EncodeTime(18, 30, 0, 0));
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
    EXPECT_EQ(DayOfWeek(EncodeDate(2013, 5, 14)), 3);  // a Tuesday
    EXPECT_EQ(DayOfWeek(EncodeDate(2013, 5, 12)), 1);
    EXPECT_EQ(DayOfWeek(0), 7);                          // 30 December 1899, a Saturday
    // -1.5 is noon on day -1, a Friday. Taking the floor would give day -2 and answer 5.
    EXPECT_EQ(DayOfWeek(-1.5), 6);
}

}  // namespace
}  // namespace pt::base
