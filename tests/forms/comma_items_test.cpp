/*
 * Checks the helpers that pick one item out of a comma list, subtract one list from another, and
 * read a text resource of the program. The two list helpers run over tables of cases, each traced
 * with its input so that a failure names its row. The resource test reads the ShowListForm layout,
 * so that resource has to be linked into the test program.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/base/cp1251_literal.h"
#include "src/forms/comma_items.h"
#include "src/forms/resource_text.h"

namespace pt::forms {
namespace {

struct ItemCase {
    std::string_view text;
    int n;
    std::string_view item;
};

// Items count from 0, and an empty item gives the same result as an index outside the list: "a,,c"
// at 1 and "a," at 1 are both empty.
TEST(CommaItemTest, GivesTheTrimmedItemOrEmptyOutsideTheList) {
    const ItemCase cases[] = {
        {"Звонок, Факс"_w1251, 0, "Звонок"_w1251},
        {"Звонок, Факс"_w1251, 1, "Факс"_w1251},
        {"Звонок, Факс"_w1251, 2, ""},
        {"Звонок, Факс"_w1251, -1, ""},
        {"  a ,  b  ", 1, "b"},
        {"\" x y \",z", 0, "x y"},  // a quoted item keeps inner blanks but is trimmed
        {"a,,c", 1, ""},
        {"a,,c", 2, "c"},
        {"a,", 1, ""},
        {"", 0, ""},
        {"   ", 0, ""},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.n);
        EXPECT_EQ(CommaItem(c.text, c.n), c.item);
    }
}

struct MinusCase {
    std::string_view a;
    std::string_view b;
    std::string_view rest;
};

// The first list holds what to remove, the second what to remove it from: "a,c" taken from
// "a,b,c,d" leaves "b,d".
TEST(CommaListMinusTest, KeepsTheItemsOfBNotInAInBsOrder) {
    const MinusCase cases[] = {
        {"a,c", "a,b,c,d", "b,d"},
        {"", "b,a", "b,a"},
        {"a,b", "", ""},
        {"a,b", "b,a", ""},
        {"ФАКС"_w1251, "звонок,факс"_w1251, "звонок"_w1251},  // letter case ignored, Cyrillic too
        {"x", "\"one, two\",x", "\"one, two\""},          // items that need quotes keep them
    };
    for (const MinusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " - " << c.b);
        EXPECT_EQ(CommaListMinus(c.a, c.b), c.rest);
    }
}

TEST(LoadResourceTextTest, GivesTheBytesAMarkOrNothing) {
    const std::string layout = LoadResourceText("ShowListForm", "FORM");
    EXPECT_NE(layout.find("object ShowListForm: Form"), std::string::npos);
    EXPECT_EQ(LoadResourceText("showlistform", "form"), layout);
    // With the third argument true, a resource that is found gives a single zero byte in place of
    // its text. The expected value is built by length, because a plain "\0" literal would compare
    // as an empty string.
    EXPECT_EQ(LoadResourceText("ShowListForm", "FORM", true), std::string(1, '\0'));
    EXPECT_EQ(LoadResourceText("NoSuchForm", "FORM"), "");
    EXPECT_EQ(LoadResourceText("NoSuchForm", "FORM", true), "");
    EXPECT_EQ(LoadResourceText("ShowListForm", "HTML"), "");
}

}  // namespace
}  // namespace pt::forms
