/*
 * Checks how date-time patterns turn into text: field letters in either case, quoted literals,
 * month and day names in Russian, and separators taken from the settings. Expected names are
 * Windows-1251 bytes, built with the _w1251 literal. Most cases share two fixed moments, so a
 * wrong field is easy to spot in the output.
 */
#include "src/base/format_date_time.h"

#include <gtest/gtest.h>

#include <limits>

#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/format.h"

namespace pt::base {
namespace {

// The one-digit hour and second show whether a field pads with zeros: HH gives 09, while h would
// give 9. The other moment is in the afternoon and shows the 24-hour clock.
const double kMay14 = EncodeDateTime({2013, 5, 14, 9, 15, 2, 345});
const double kAug10 = EncodeDateTime({2005, 8, 10, 14, 30, 0, 0});

// The log file name: a text format filled with the host folder and the module name
// gives a date-time pattern whose quoted parts are the literal ones.
TEST(FormatDateTime, LogFileNamePattern) {
    // The backslash is no escape in a pattern, so in \" the quote closes the literal part and YYYY
    // after it is read as a field.
    const std::string pattern = Format(R"("%sLogs\"YYYY"_"MM"_"DD"\"HH"_%s.log")", "C:\\Host\\", "pt_Service.dll");
    EXPECT_EQ(std::string_view(R"("%sLogs\"YYYY"_"MM"_"DD"\"HH"_%s.log")").size(), 37u);
    EXPECT_EQ(FormatDateTime(pattern, kMay14), "C:\\Host\\Logs\\2013_05_14\\09_pt_Service.dll.log");
    EXPECT_EQ(FormatDateTime(pattern, EncodeDateTime({2013, 12, 1, 23, 0, 0, 0})),
              "C:\\Host\\Logs\\2013_12_01\\23_pt_Service.dll.log");
}

TEST(FormatDateTime, Patterns) {
    struct Case {
        std::string_view format;
        double value;
        std::string expected;
    };
    // MM is the month unless it follows an hour field, when it means minutes: "hh:mm dd.mm" gives
    // 09:15 and then 14.05. The c format leaves the time out when it is midnight, and a quote that
    // is never closed makes the rest literal.
    const Case cases[] = {
        {"DD.MM.YYYY HH:NN", kAug10, "10.08.2005 14:30"},
        {"dd.mm.yyyy hh:nn", kAug10, "10.08.2005 14:30"},
        {"DD.MM.YYYY", kAug10, "10.08.2005"},
        {"DD.MM.YY в HH:NN"_w1251, kAug10, std::string("10.08.05 в 14:30"_w1251)},
        {"DD MMMM YYYY", kAug10, std::string("10 Август 2005"_w1251)},
        {"DD MMMM YYYY", EncodeDate(2013, 1, 3), std::string("03 Январь 2013"_w1251)},
        {"  HH:NN:SS ", kMay14, "  09:15:02 "},
        {"HH:NN:SS.ZZZ ", kMay14, "09:15:02.345 "},
        {"HH:NN:SS.ZZZ", EncodeDateTime({2013, 5, 14, 0, 0, 0, 7}), "00:00:00.007"},
        {"d.m.yy h:n:s z", EncodeDateTime({2005, 2, 1, 3, 4, 5, 6}), "1.2.05 3:4:5 6"},
        {"y yyy", kAug10, "05 2005"},
        {"MMM DDD DDDD", kMay14, std::string("май Вт вторник"_w1251)},
        {"hh:mm", kMay14, "09:15"},
        {"hh:mm dd.mm", kMay14, "09:15 14.05"},
        {"DD/MM/YYYY HH:NN", kMay14, "14.05.2013 09:15"},
        {"\"YYYY\" 'DD' YYYY", kMay14, "YYYY DD 2013"},
        {"YYYY\"_open", kMay14, "2013_open"},
        {"DD-[x]!", kMay14, "14-[x]!"},
        {"c", kMay14, "14.05.2013 9:15:02"},
        {"c", EncodeDate(2013, 5, 14), "14.05.2013"},
        {"t|tt", kMay14, "9:15|9:15:02"},
        {"ddddd", kMay14, "14.05.2013"},
        {"dddddd", kMay14, std::string("14 Май 2013 г."_w1251)},
        {"YYYYMMDDHHNNSS", EncodeDateTime({1, 1, 1, 0, 0, 0, 0}), "00010101000000"},
        {"DD.MM.YYYY HH:NN", -1.25, "29.12.1899 06:00"},
        {"", kMay14, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
    FormatSettings s;
    s.DateSeparator = '-';
    s.TimeSeparator = '.';
    // The slash and colon in a pattern are placeholders for the separators of the settings; a
    // quoted slash, as in the next check, stays a slash.
    EXPECT_EQ(FormatDateTime("YYYY/MM/DD HH:NN", kMay14, s), "2013-05-14 09.15");
    EXPECT_EQ(FormatDateTime("YYYY\"/\"MM", kMay14, s), "2013/05");
    // Patterns of the settings that name themselves do not loop.
    s.ShortDateFormat = "c";
    EXPECT_NO_THROW(FormatDateTime("c", kMay14, s));
}

TEST(FormatDateTime, ValuesOutsideTheCalendarRaise) {
    EXPECT_THROW(FormatDateTime("YYYY", std::numeric_limits<double>::quiet_NaN()), ConvertError);
    EXPECT_THROW(FormatDateTime("YYYY", 1e12), ConvertError);
}

}  // namespace
}  // namespace pt::base
