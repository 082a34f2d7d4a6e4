/*
 * Checks number formatting by picture, with a fixed number of decimals, and in the general form.
 * By default the output has a decimal comma and byte A0 between thousands, while pictures are
 * written with a point and a comma whatever the settings say.
 */
#include "src/base/format_float.h"

#include <gtest/gtest.h>

#include <limits>

namespace pt::base {
namespace {

TEST(FormatFloat, Pictures) {
    struct Case {
        std::string_view format;
        double value;
        std::string expected;
    };
    // Halves round away from zero, judged on the decimal digits: 1.005 is stored slightly below
    // that value and still gives 1,01. The section is chosen after rounding, so -0.001 under 0.00
    // counts as zero and loses its minus. Surplus digits go in at the first placeholder, hence
    // 123-45. Literals are split after \xA0 because a hex escape would swallow the digits that
    // follow.
    const Case cases[] = {
        {"0.00", 12345.678, "12345,68"},
        {"0.000", 12345, "12345,000"},
        {"x0.000y", 12345, "x12345,000y"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -0.125, "-0,13"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 0.1 + 0.2, "0,30"},
        {"0.00", -0.001, "0,00"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.49, "0"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"#.##", 0.5, ",5"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 1, "1"},
        {"0.0#", 1, "1,0"},
        {"0.#0", 1.2, "1,20"},
        {"#,##0.00", 1234567.5, "1\xA0" "234\xA0" "567,50"},
        {"#,##0", -999.5, "-1\xA0" "000"},
        {"#,##0", 12, "12"},
        {"00-00", 1234, "12-34"},
        {"0-00", 12345, "123-45"},
        {"0", 1e20, "100000000000000000000"},
        {"\"$\"0.00", 5, "$5,00"},
        {"'0.0' 0.0", 1.25, "0.0 1,3"},
        {".00", 1.5, "1,50"},
        {"0.00;(0.00)", -1.5, "(1,50)"},
        {"0.00;(0.00)", 1.5, "1,50"},
        {"0.00;(0.00);\"zero\"", 0, "zero"},
        {"0.00;(0.00);\"zero\"", -0.001, "zero"},
        {"0.00;(0.00)", -0.001, "0,00"},
        {"0.00;;\"none\"", -2, "-2,00"},
        {"\"a;b\"0", 3, "a;b3"},
        {"", 1.5, "1,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FormatFloat, UsesTheSettingsAndNamesNonFiniteValues) {
    FormatSettings dot;
    dot.DecimalSeparator = '.';
    dot.ThousandSeparator = ',';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, dot), "1,234.50");
    // Values that are not finite bypass the picture.
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFloat, FixedAndGeneralForms) {
    EXPECT_EQ(FormatFixed(-1234.5, 1, true), "-1\xA0" "234,5");
    EXPECT_EQ(FormatFixed(0.5, 0, false), "1");
    // Rounding carries through the nines into a new leading digit.
    EXPECT_EQ(FormatFixed(99.995, 2, false), "100,00");
    EXPECT_EQ(FormatFixed(1e-20, 3, false), "0,000");

    struct Case {
        double value;
        std::string expected;
    };
    // Fifteen significant digits are kept, which hides the binary error of 0.1 + 0.2 and rounds
    // 123456789012345678. 1e14 has exactly fifteen digits and is still written without an
    // exponent.
    const Case cases[] = {
        {0, "0"},         {0.1 + 0.2, "0,3"}, {-2.5, "-2,5"},  {100, "100"},         {1e-5, "0,00001"},
        {1e-7, "1E-7"},   {1.5e20, "1,5E+20"}, {123456789012345678.0, "1,23456789012346E+17"},
        {1e14, "100000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace pt::base
