/*
 * Pins the bytes that the _w1251 literal produces, one per character in Windows-1251, and the
 * lifetime and termination of its storage.
 */
#include "src/base/cp1251_literal.h"

#include <gtest/gtest.h>

namespace pt::base {
namespace {

TEST(Cp1251Literal, EncodesCyrillicAndSpecialCharactersByteExactly) {
    struct Case {
        std::string_view converted;
        std::string_view expected;
    };
    const Case cases[] = {
        {"Служебный"_w1251, "\xD1\xEB\xF3\xE6\xE5\xE1\xED\xFB\xE9"},
        {"Ёё №"_w1251, "\xA8\xB8\x20\xB9"},
        {"АЯая"_w1251, "\xC0\xDF\xE0\xFF"},
        {"abc|123"_w1251, "abc|123"},
        {""_w1251, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.converted, c.expected);
}

TEST(Cp1251Literal, IsZeroTerminatedStaticStorage) {
    constexpr std::string_view text = "Да"_w1251;
    // Reads one past the view's end, which is valid only because a terminator is stored there.
    EXPECT_EQ(text.data()[text.size()], '\0');
    EXPECT_EQ(text.data(), ("Да"_w1251).data());
}

}  // namespace
}  // namespace pt::base
