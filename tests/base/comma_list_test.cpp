/*
 * Checks that a comma-separated text and a list of strings turn into each other by one set of
 * quoting rules, and that a list can be searched for an item. Reading and writing are pinned by
 * tables first, then joined in a round trip, so a change to one side that the other does not
 * follow shows up there.
 */
#include "src/base/comma_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"

namespace pt::base {
namespace {

using Items = std::vector<std::string>;

TEST(CommaListRead, FollowsTheListRules) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        Items items;
    };
    // The s suffix on the zero-byte case builds a string of five bytes; a plain literal would be
    // cut at the zero before the reader saw it. The Cyrillic cases pass data(), which relies on
    // the literal's storage being zero-terminated.
    const Case cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"a", {"a"}},
        {"a,b,c", {"a", "b", "c"}},
        {"  a , b ", {"a", "b"}},
        {"a b", {"a", "b"}},                       // a blank ends an unquoted item
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
        {"a,", {"a", ""}},                         // a comma ending the text adds an empty item
        {"a ,", {"a", ""}},
        {"a, ", {"a"}},                            // ...but not when blanks follow it
        {"\"\"", {""}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"a,b\"", {"a,b"}},
        {"\"ab\"cd", {"ab", "cd"}},                // text after the closing quote is the next item
        {"\"abc", {"abc"}},                        // unbalanced quote runs to the end
        {"\"a, b\"\"", {"a, b\""}},
        {"x,\"unclosed, rest", {"x", "unclosed, rest"}},
        {"a\0b,c"s, {"a"}},                        // a zero byte ends the text
        {"01234,5678", {"01234", "5678"}},
        {"Обычный,Служебный"_w1251.data(), {"Обычный"_w1251.data(), "Служебный"_w1251.data()}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadCommaList(c.text), c.items) << "text: " << c.text;
}

TEST(CommaListWrite, QuotesOnlyWhereNeeded) {
    struct Case {
        Items items;
        std::string text;
    };
    // A lone empty item has to be written as a pair of quotes, since an empty text reads back as
    // no items. With two empty items the comma alone is enough.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", ""}, "a,"},
        {{"", "a"}, ",a"},
        {{"a", "b"}, "a,b"},
        {{"a b"}, "\"a b\""},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"\x01"}, "\"\x01\""},
        {{"Ёж"_w1251.data()}, "Ёж"_w1251.data()},  // high bytes need no quotes
    };
    for (const auto& c : cases) EXPECT_EQ(WriteCommaList(c.items), c.text);
}

TEST(CommaListWrite, RoundTripsThroughRead) {
    // " lead" and "trail " come back whole only if the writer quotes them, as the reader drops
    // blanks around unquoted items. The item of one quote character is written as four: the
    // doubled quote inside an enclosing pair.
    const Items lists[] = {
        {},
        {""},
        {"", ""},
        {"", "", ""},
        {"a", ""},
        {"", "a"},
        {"a b", "\"", "\"\"", ",", " lead", "trail ", "x"},
        {"\"quoted\"", "plain"},
        {"Служебный"_w1251.data(), "Конференц-связь"_w1251.data()},
    };
    for (const auto& items : lists) EXPECT_EQ(ReadCommaList(WriteCommaList(items)), items) << WriteCommaList(items);
}

TEST(CommaListFind, IgnoresLetterCaseIncludingCyrillic) {
    const Items items = {"abc", "Служебный"_w1251.data(), "ёлка"_w1251.data(), "abc"};
    // "abc" stands at 0 and again at 3; the first match is the answer.
    EXPECT_EQ(FindCommaItem(items, "ABC"), 0);
    EXPECT_EQ(FindCommaItem(items, "СЛУЖЕБНЫЙ"_w1251), 1);
    EXPECT_EQ(FindCommaItem(items, "ЁЛКА"_w1251), 2);
    EXPECT_EQ(FindCommaItem(items, "елка"_w1251), -1);  // е and ё are different letters
    EXPECT_EQ(FindCommaItem(items, "ab"), -1);
    EXPECT_EQ(FindCommaItem({}, ""), -1);
    EXPECT_EQ(FindCommaItem({"a", ""}, ""), 1);
}

}  // namespace
}  // namespace pt::base
