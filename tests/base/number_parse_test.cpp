/*
 * Checks the text-to-number functions for integers and floats. Each Try function reports success
 * by its return value and must leave the output variable alone on failure, which is why the tests
 * preload it with a marker. StrToIntDef is checked for returning its fallback in the same failing
 * situations.
 */
#include "src/base/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pt::base {
namespace {

TEST(NumberParse, ParsesDecimalIntegersWithinRange) {
    struct Case {
        std::string_view text;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& c : cases) {
        // No case expects 123, so a parser that reports success without storing a result is
        // caught.
        std::int64_t out = 123;
        EXPECT_TRUE(TryParseInt(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(NumberParse, RejectsAnythingButASignedDigitRunAndLeavesTheResultAlone) {
    // There is no trimming, so a blank or tab at either end is an error. The long entries lie just
    // outside the int64 range, one step past each limit, or far beyond it.
    const std::string_view bad[] = {"",    "-",   "+",     " 5",  "5 ",     "1a", "0x10", "$10",
                                    "--5", "+-5", "1,000", "1.0", "\t5", "9223372036854775808",
                                    "-9223372036854775809", "99999999999999999999999"};
    for (auto text : bad) {
        std::int64_t out = 123;
        EXPECT_FALSE(TryParseInt(text, out)) << text;
        EXPECT_EQ(out, 123) << text;
    }
}

TEST(NumberParse, Int32ChecksItsOwnRange) {
    std::int32_t out = 0;
    EXPECT_TRUE(TryParseInt32("2147483647", out));
    EXPECT_EQ(out, 2147483647);
    EXPECT_TRUE(TryParseInt32("-2147483648", out));
    EXPECT_EQ(out, INT32_MIN);
    // The marker 9 must survive both out-of-range calls below.
    out = 9;
    EXPECT_FALSE(TryParseInt32("2147483648", out));
    EXPECT_FALSE(TryParseInt32("-2147483649", out));
    EXPECT_EQ(out, 9);

    EXPECT_EQ(StrToIntDef("12", 7), 12);
    EXPECT_EQ(StrToIntDef("-65535", 7), -65535);
    EXPECT_EQ(StrToIntDef("12x", 7), 7);
    EXPECT_EQ(StrToIntDef("", -1), -1);
    // 4294967295 must give the fallback 0; cutting it to 32 bits would give -1.
    EXPECT_EQ(StrToIntDef("4294967295", 0), 0);
}

TEST(NumberParse, ParsesFloatsWithTheGivenDecimalSeparator) {
    struct Case {
        std::string_view text;
        char separator;
        double expected;
    };
    // Digits may be missing on one side of the separator, so ",5" and "5," both parse. The
    // exponent may use either letter case and carry a sign.
    const Case cases[] = {
        {"1,5", ',', 1.5},   {"-0,25", ',', -0.25}, {",5", ',', 0.5},   {"5,", ',', 5.0},
        {"+2", ',', 2.0},    {"1e3", ',', 1000.0},  {"1E-2", ',', 0.01}, {"2,5e+1", ',', 25.0},
        {"1.5", '.', 1.5},   {"12345678", '.', 12345678.0},
    };
    for (const auto& c : cases) {
        double out = -99;
        EXPECT_TRUE(TryParseFloat(c.text, out, c.separator)) << c.text;
        EXPECT_DOUBLE_EQ(out, c.expected) << c.text;
    }
}

TEST(NumberParse, RejectsMalformedOrUnrepresentableFloats) {
    // "1.5" fails because the separator passed below is a comma. 1e400 is well formed but exceeds
    // the range of a double, so it is rejected instead of becoming infinity.
    const std::string_view bad[] = {"",    ",",    "-",   "1.5", "1e",  "e3",  "1e+", "inf",   "nan",
                                    "1e400", "-1e400", " 1", "1 ",  "1 000", "1,2,3", "0x1p3", "1,5x"};
    for (auto text : bad) {
        double out = -99;
        EXPECT_FALSE(TryParseFloat(text, out, ',')) << text;
        EXPECT_EQ(out, -99) << text;
    }
}

}  // namespace
}  // namespace pt::base
