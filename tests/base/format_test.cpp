/*
 * Exercises Format through tables of directive, arguments and expected text. Two paths are
 * covered: the form that takes a vector of FormatArg plus settings, and the variadic form that
 * converts its own arguments. The successful tables run through ExpectFormats, while the last test
 * feeds inputs that must end in FormatError. The expected strings assume the default settings,
 * with a decimal comma and byte 0xA0 between thousands, except where a test passes its own
 * settings.
 */
#include "src/base/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/base/cp1251_literal.h"

namespace pt::base {
namespace {

struct Case {
    std::string_view format;
    std::vector<FormatArg> args;
    std::string expected;
};

// FormatError is caught inside the loop, so a case that throws is reported with its format string
// and the remaining cases still run.
void ExpectFormats(const std::vector<Case>& cases, const FormatSettings& settings = DefaultFormatSettings()) {
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(Format(c.format, c.args, settings), c.expected) << c.format;
        } catch (const FormatError& e) {
            ADD_FAILURE() << c.format << ": " << e.what();
        }
    }
}

// Precision is a minimum digit count filled with zeros and does not count the sign, so -5 under
// %6.3d becomes -005 and is then padded with blanks to six. Width only pads and never cuts. A zero
// in front of the width does not ask for zero filling: %02d of 5 gives a blank and 5. Unsigned and
// hex output follow the argument's own size, so -2 gives 8 hex digits as int and 16 as int64.
TEST(Format, Integers) {
    ExpectFormats({
        {"%d", {42}, "42"},
        {"%D", {-42}, "-42"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%2.2d", {5}, "05"},
        {"%.3d", {-5}, "-005"},
        {"%6.3d", {-5}, "  -005"},
        {"%.1d", {123}, "123"},
        {"%02d", {5}, " 5"},
        {"%1d", {12345}, "12345"},
        {"%d", {std::int64_t(INT64_MIN)}, "-9223372036854775808"},
        {"%d", {UINT64_MAX}, "18446744073709551615"},
        {"%d", {std::uint8_t(200)}, "200"},
        {"%u", {-1}, "4294967295"},
        {"%u", {std::int64_t(-1)}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%.4x", {10}, "000A"},
        {"%x", {-2}, "FFFFFFFE"},
        {"%x", {std::int64_t(-2)}, "FFFFFFFFFFFFFFFE"},
        {"%X", {std::uint32_t(0xDEADBEEF)}, "DEADBEEF"},
    });
}

TEST(Format, TextsOfTheSystem) {
    ExpectFormats({
        {"%4d:%2.2dс."_w1251, {62, 5}, std::string("  62:05с."_w1251)},
        {" Макс.длит.: %4d:%2.2dс."_w1251, {1234, 0}, std::string(" Макс.длит.: 1234:00с."_w1251)},
        {"%4dм.%2dс."_w1251, {3, 7}, std::string("   3м. 7с."_w1251)},
        {"%4sм.%2sс."_w1251, {"", ""}, std::string("    м.  с."_w1251)},
        {"%4d {%s}", {12, "Линия"_w1251}, std::string("  12 {Линия}"_w1251)},
        {"%-8s -> %s", {"12", "34"}, "12       -> 34"},
        {"%-8s -> %s", {"123456789", "34"}, "123456789 -> 34"},
        {"Неизвестная ошибка. Error: %d(0x%x)"_w1251, {-2, -2},
         std::string("Неизвестная ошибка. Error: -2(0xFFFFFFFE)"_w1251)},
        {"Зависших объектов: %d"_w1251, {2}, std::string("Зависших объектов: 2"_w1251)},
        {"%.4d", {7}, "0007"},
        {"100%% %s", {"done"}, "100% done"},
        {"no directives", {}, "no directives"},
    });
}

// An explicit index also moves the running position: after %1:s the next plain %s takes argument
// 2. A star takes its number from the argument list before the value itself, so %*.*f uses 8, then
// 1, then 3.14159.
TEST(Format, ArgumentIndexesAndStars) {
    ExpectFormats({
        {"%1:s", {"автоматика"_w1251, "автоматике"_w1251, 11}, std::string("автоматике"_w1251)},
        {"%0:s", {"a", "b"}, "a"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%1:s %s", {"a", "b", "c"}, "b c"},
        {"%1:d:%2:2.2d:%3:2.2d", {3725, 1, 2, 5}, "1:02:05"},
        {"%d", {3725, 1, 2, 5}, "3725"},
        {"%0:-4d|", {7}, "7   |"},
        {"%*d", {5, 42}, "   42"},
        {"%-*d|", {4, 7}, "7   |"},
        {"%.*d", {3, 7}, "007"},
        {"%*.*f", {8, 1, 3.14159}, "     3,1"},
    });
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A result that rounds to zero
// loses its minus sign.
TEST(Format, FloatsAndTexts) {
    // The literals are split after \xA0 because a hex escape swallows every hex digit that follows
    // it.
    ExpectFormats({
        {"%f", {3.14159}, "3,14"},
        {"%.3f", {2.0005}, "2,001"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%f", {-0.001}, "0,00"},
        {"%8.1f|", {-2.25}, "    -2,3|"},
        {"%f", {1.0f}, "1,00"},
        {"%n", {1234567.891}, "1\xA0" "234\xA0" "567,89"},
        {"%.1n", {999.96}, "1\xA0" "000,0"},
        {"%.0n", {-1000.0}, "-1\xA0" "000"},
        {"%s", {"abc"}, "abc"},
        {"%.2s", {"abc"}, "ab"},
        {"%5.2s|", {"abc"}, "   ab|"},
        {"%s%s", {'x', std::string("y")}, "xy"},
    });
    FormatSettings dot;
    dot.DecimalSeparator = '.';
    dot.ThousandSeparator = ',';
    ExpectFormats({{"%f", {1.5}, "1.50"}, {"%n", {-1234567.0}, "-1,234,567.00"}}, dot);
}

TEST(Format, VariadicFormConvertsItsArguments) {
    const std::string name("Линия"_w1251);
    const std::string expected = std::string("-3/7/").append(name).append("/lit/0,3");
    EXPECT_EQ(Format("%d/%u/%s/%s/%.1f", short(-3), 7u, name, "lit", 0.25), expected);
    EXPECT_EQ(Format("%s", std::string_view("view")), "view");
    EXPECT_EQ(Format("plain"), "plain");
}

TEST(Format, MismatchesRaiseFormatError) {
    // The third field stays unused here, since only the exception counts.
    const Case bad[] = {
        {"%d", {}, ""},
        {"%d %d", {1}, ""},
        {"%d", {"x"}, ""},
        {"%x", {1.5}, ""},
        {"%d", {1.5}, ""},
        {"%s", {5}, ""},
        {"%s", {2.5}, ""},
        {"%f", {5}, ""},
        {"%n", {"5"}, ""},
        {"%2:s", {"a", "b"}, ""},
        {"%1:s %s", {"a", "b"}, ""},
        {"%", {1}, ""},
        {"abc %5", {1}, ""},
        {"%5.", {1}, ""},
        {"%q", {1}, ""},
        {"%e", {1.0}, ""},
        {"%:d", {1}, ""},
        {"%99999999d", {1}, ""},
        {"%.99999999d", {1}, ""},
        {"%*d", {"5", 1}, ""},
        {"%*d", {5}, ""},
        {"%*d", {999999999, 1}, ""},
    };
    for (const auto& c : bad) EXPECT_THROW(Format(c.format, c.args), FormatError) << c.format;
}

}  // namespace
}  // namespace pt::base
