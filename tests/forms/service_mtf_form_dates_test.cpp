// Dates and times of the service form's masked edits: written with literal dots and colons,
// read back by the workstation's date and time settings, with today and the current time of
// day standing in for what cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "src/base/date_time.h"
#include "src/base/format_settings.h"
#include "src/forms/date_time_text.h"
#include "src/platform/clock.h"

namespace pt::forms::test {
namespace {

// 15 March 2024, 10:10:30.
const double kNow = base::EncodeDateTime({2024, 3, 15, 10, 10, 30, 0});

class DateTimeTextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetTestNow(kNow); }
    void TearDown() override { platform::UseSystemClock(); }
};

TEST_F(DateTimeTextTest, WritesLiteralDotsAndColonsWhateverTheSettings) {
    const double value = base::EncodeDateTime({2005, 8, 1, 7, 5, 59, 0});
    EXPECT_EQ(DateText(value), "01.08.2005");
    EXPECT_EQ(TimeText(value), "07:05");
    EXPECT_EQ(DateTimeText(value), "01.08.2005 07:05");
    EXPECT_THROW(DateText(1e9), base::ConvertError);
}

struct DateCase {
    const char* text;
    bool valid;
    int year, month, day;
};

TEST_F(DateTimeTextTest, ReadsDatesByTheSystemSettings) {
    const DateCase cases[] = {
        {"15.03.2024", true, 2024, 3, 15},
        {" 5. 3.2024", true, 2024, 3, 5},    // blanks of the mask around the numbers
        {"29.02.2024", true, 2024, 2, 29},
        {"01.12.24  ", true, 2024, 12, 1},   // two digits: within fifty years back
        {"01.12.80", true, 1980, 12, 1},
        {"01.12.73", true, 2073, 12, 1},
        {"0001.12.0024", true, 24, 12, 1},   // four digits are the year as written
        {"15.03", true, 2024, 3, 15},        // day and month of the current year
        {"  .  .    ", false, 0, 0, 0},      // the untouched mask
        {"31.02.2024", false, 0, 0, 0},
        {"15.13.2024", false, 0, 0, 0},
        {"15/03/2024", false, 0, 0, 0},      // not the system's separator
        {"15.03.2024.1", false, 0, 0, 0},
        {"1a.03.2024", false, 0, 0, 0},
        {"-1.03.2024", false, 0, 0, 0},
        {"15", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        double date = -7;
        EXPECT_EQ(TryReadDate(c.text, date), c.valid);
        EXPECT_EQ(date, c.valid ? base::EncodeDate(c.year, c.month, c.day) : -7);
    }
}

TEST_F(DateTimeTextTest, FollowsTheOrderAndSeparatorOfOtherSettings) {
    base::FormatSettings us;
    us.DateSeparator = '/';
    us.ShortDateFormat = "M/d/yyyy";
    double date = 0;
    ASSERT_TRUE(TryReadDate("3/15/2024", date, us));
    EXPECT_EQ(date, base::EncodeDate(2024, 3, 15));
    EXPECT_FALSE(TryReadDate("15.03.2024", date, us));

    base::FormatSettings iso;
    iso.DateSeparator = '-';
    iso.ShortDateFormat = "yyyy-mm-dd";
    ASSERT_TRUE(TryReadDate("2024-03-15", date, iso));
    EXPECT_EQ(date, base::EncodeDate(2024, 3, 15));
    ASSERT_TRUE(TryReadDate("03-16", date, iso)) << "month and day of the current year";
    EXPECT_EQ(date, base::EncodeDate(2024, 3, 16));
}

struct TimeCase {
    const char* text;
    bool valid;
    int hour, minute, second;
};

TEST_F(DateTimeTextTest, ReadsTimesByTheSystemSettings) {
    const TimeCase cases[] = {
        {"10:10", true, 10, 10, 0},   {" 9:05", true, 9, 5, 0},   {"23:59", true, 23, 59, 0},
        {"10:10:30", true, 10, 10, 30}, {"00:00", true, 0, 0, 0},
        {"  :  ", false, 0, 0, 0},    {"24:00", false, 0, 0, 0},  {"10:60", false, 0, 0, 0},
        {"10", false, 0, 0, 0},       {"10.10", false, 0, 0, 0},  {"1:2:3:4", false, 0, 0, 0},
        {"ab:cd", false, 0, 0, 0},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        double time = -7;
        EXPECT_EQ(TryReadTime(c.text, time), c.valid);
        EXPECT_EQ(time, c.valid ? base::EncodeTime(c.hour, c.minute, c.second, 0) : -7);
    }
    base::FormatSettings dotted;
    dotted.TimeSeparator = '.';
    double time = 0;
    ASSERT_TRUE(TryReadTime("10.10", time, dotted));
    EXPECT_EQ(time, base::EncodeTime(10, 10, 0, 0));
}

TEST_F(DateTimeTextTest, TodayAndTheTimeOfDayStandInForWhatCannotBeRead) {
    const double march16 = base::EncodeDate(2024, 3, 16);
    EXPECT_EQ(ReadDateAndTime("16.03.2024", "08:05"), march16 + base::EncodeTime(8, 5, 0, 0));
    EXPECT_EQ(ReadDateAndTime("31.02.2024", "08:05"), base::EncodeDate(2024, 3, 15) + base::EncodeTime(8, 5, 0, 0));
    // Within a millisecond: the time of day comes from the clock's reading.
    EXPECT_NEAR(ReadDateAndTime("16.03.2024", "  :  "), march16 + base::EncodeTime(10, 10, 30, 0), 1e-9);
    EXPECT_NEAR(ReadDateAndTime("  .  .    ", "25:00"), kNow, 1e-9);
}

}  // namespace
}  // namespace pt::forms::test
