#include "src/base/win1251.h"

#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"

namespace pt::base {
namespace {

TEST(Win1251Case, FoldsAsciiCyrillicAndYo) {
    struct Case {
        std::string_view lower;
        std::string_view upper;
    };
    const Case cases[] = {
        {"abcxyz"_w1251, "ABCXYZ"_w1251},
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя"_w1251, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_w1251},
        {"ёлка"_w1251, "ЁЛКА"_w1251},
        {"ђѓљњќћџўјґєїіѕ"_w1251, "ЂЃЉЊЌЋЏЎЈҐЄЇІЅ"_w1251},
        {"12 №,.-|"_w1251, "12 №,.-|"_w1251},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCase(c.lower), c.upper);
        EXPECT_EQ(LowerCase(c.upper), c.lower);
    }
}

TEST(Win1251Case, LeavesNonLettersAlone) {
    // Exactly the lower-case letters change when upper-cased (26 ASCII, 32 а-я, ё and 14 other
    // Cyrillic letters), and each goes back to itself.
    int changed_up = 0;
    int changed_down = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (UpperChar(c) != c) {
            ++changed_up;
            EXPECT_EQ(LowerChar(UpperChar(c)), c) << b;
        }
        if (LowerChar(c) != c) {
            ++changed_down;
            EXPECT_EQ(UpperChar(LowerChar(c)), c) << b;
        }
    }
    EXPECT_EQ(changed_up, 26 + 32 + 1 + 14);
    EXPECT_EQ(changed_down, 26 + 32 + 1 + 14);
    EXPECT_EQ(UpperChar('\xB5'), '\xB5');  // micro sign has no pair
    EXPECT_EQ(UpperChar('\x98'), '\x98');  // unassigned byte
    EXPECT_EQ(UpperChar('\xB9'), '\xB9');  // numero sign
}

TEST(Win1251Compare, OrdersByUpperCasedUnsignedBytes) {
    struct Case {
        std::string_view a;
        std::string_view b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"Привет"_w1251, "пРИВЕТ"_w1251, 0},
        {"ёж"_w1251, "ЁЖ"_w1251, 0},
        {"ab", "abc", -1},
        {"", "a", -1},
        {"", "", 0},
        {"z", "а"_w1251, -1},       // Cyrillic bytes are high: they sort after ASCII
        {"Я"_w1251, "а"_w1251, 1},
        {"_", "a", 1},              // '_' (0x5F) is after 'A' (0x41) once folded to upper
        {"Ё"_w1251, "А"_w1251, -1},  // Ё is 0xA8, before А (0xC0)
    };
    for (const auto& c : cases) {
        const int result = CompareText(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        const int reverse = CompareText(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
        EXPECT_EQ(SameText(c.a, c.b), c.sign == 0);
    }
}

TEST(Win1251Unicode, ConvertsToUtf8AndUtf16) {
    EXPECT_EQ(Cp1251ToUtf8("Служебный №1 Ёё"_w1251), "Служебный №1 Ёё");
    EXPECT_EQ(Cp1251ToUtf16("Да €"_w1251), u"Да €");
    EXPECT_EQ(Utf8ToCp1251("Конференц-связь «x»"), "Конференц-связь «x»"_w1251);
}

TEST(Win1251Unicode, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Cp1251ToUtf16(all).size(), all.size());
}

TEST(Win1251Unicode, ReplacesForeignAndMalformedInputWithQuestionMarks) {
    struct Case {
        std::string_view utf8;
        std::string_view expected;
    };
    const Case cases[] = {
        {"a\xE4\xB8\xAD" "b", "a?b"},          // CJK character
        {"\xF0\x9F\x98\x80", "?"},             // emoji, four bytes
        {"\xC3\xA9", "?"},                     // é is not in the code page
        {"x\xFFy", "x?y"},                     // invalid lead byte
        {"\xD0", "?"},                         // truncated sequence at the end
        {"\xD0" "A", "?A"},                    // lead byte without continuation
        {"\xC0\x80", "??"},                    // overlong zero
        {"\xED\xA0\x80", "???"},               // surrogate
        {"\x80", "?"},                         // lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace pt::base
