/*
 * Checks StringList, a list of text lines that each carry an integer object. The same lines can be
 * reached by index, as one text with line breaks, or as name=value pairs split at the first equals
 * sign. Searches ignore case and return the first match. Once SetSorted is switched on the list
 * chooses positions itself: Add reports where the line went, and Insert and Set are refused.
 */
#include "src/base/string_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"

namespace pt::base {
namespace {

// Copies only the texts, so the tests check the attached objects separately.
std::vector<std::string> Lines(const StringList& list) {
    std::vector<std::string> lines;
    for (const auto& item : list.Items()) lines.push_back(item.text);
    return lines;
}

TEST(StringList, AddInsertDeleteKeepObjects) {
    StringList list;
    EXPECT_EQ(list.Add("b", 2), 0);
    EXPECT_EQ(list.Add("d", 4), 1);
    list.Insert(0, "a", 1);
    list.Insert(2, "c", 3);
    // Index 4 equals the current count, and inserting there appends.
    list.Insert(4, "e", 5);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Object(i), i + 1);
    list.Delete(1);
    list.SetObject(0, 42);
    // Set comes after SetObject on purpose: the 42 read back below shows that changing the text
    // keeps the object.
    list.Set(0, "A");
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A", "c", "d", "e"}));
    EXPECT_EQ(list.Object(0), 42);
    EXPECT_EQ(list.Object(1), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, BoundsErrorsThrow) {
    StringList list;
    EXPECT_THROW(list.Get(0), std::out_of_range);
    list.Add("x");
    EXPECT_THROW(list.Get(1), std::out_of_range);
    EXPECT_THROW(list.Get(-1), std::out_of_range);
    EXPECT_THROW(list.Set(1, "y"), std::out_of_range);
    EXPECT_THROW(list.Delete(1), std::out_of_range);
    EXPECT_THROW(list.Object(-1), std::out_of_range);
    EXPECT_THROW(list.SetObject(5, 1), std::out_of_range);
    // With one line, 1 would still be a valid insert position, so 2 is the first one out of range.
    EXPECT_THROW(list.Insert(2, "z"), std::out_of_range);
    EXPECT_THROW(list.Insert(-1, "z"), std::out_of_range);
    EXPECT_THROW(list.Name(3), std::out_of_range);
    EXPECT_THROW(list.ValueFromIndex(3), std::out_of_range);
    EXPECT_EQ(list.Count(), 1);
}

TEST(StringList, IndexOfIgnoresCase) {
    StringList list;
    list.Add("Alpha");
    list.Add("Служебный"_w1251.data());
    list.Add("alpha");
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOf("СЛУЖЕБНЫЙ"_w1251), 1);
    EXPECT_EQ(list.IndexOf("Alph"), -1);
}

// CR, LF and CRLF each end one line, but LF followed by CR counts as two breaks and leaves an
// empty line between them. A break at the very end closes the last line and does not start
// another.
TEST(StringListText, SplitsAtAnyLineBreakAndWritesCrLf) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {" x = y \t", {" x = y \t"}},  // lines are kept as they are
    };
    for (const auto& c : cases) {
        const StringList list = StringList::FromText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
    // Text puts CRLF after every line including the last, so a text without a final break gains
    // one.
    EXPECT_EQ(StringList::FromText("a\nb\rc").Text(), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(StringList().Text(), "");
    EXPECT_EQ(StringList::FromText("\n").Text(), "\r\n");
}

TEST(StringListNames, SplitAtTheFirstEqualsSign) {
    const StringList list = StringList::FromText("a=1\r\nb=x=y\r\nplain\r\n=empty name\r\nc=");
    EXPECT_EQ(list.Name(0), "a");
    EXPECT_EQ(list.ValueFromIndex(0), "1");
    EXPECT_EQ(list.Name(1), "b");
    EXPECT_EQ(list.ValueFromIndex(1), "x=y");
    EXPECT_EQ(list.Name(2), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Name(3), "");
    EXPECT_EQ(list.ValueFromIndex(3), "empty name");
    EXPECT_EQ(list.Name(4), "c");
    EXPECT_EQ(list.ValueFromIndex(4), "");
    EXPECT_EQ(list.IndexOfName("plain"), -1);  // a line without "=" has no name
    EXPECT_EQ(list.IndexOfName(""), 3);
    EXPECT_EQ(list.IndexOfName("C"), 4);
}

TEST(StringListNames, FirstMatchWinsRegardlessOfCase) {
    const StringList list = StringList::FromText("Key=first\r\nKEY=second\r\nИмя=один\r\nИМЯ=два"_w1251);
    EXPECT_EQ(list.IndexOfName("key"), 0);
    EXPECT_EQ(list.Value("kEy"), "first");
    EXPECT_EQ(list.Value("имя"_w1251), "один"_w1251);
    EXPECT_EQ(list.Value("missing"), "");
    EXPECT_EQ(list.Value("Ke"), "");  // a prefix of a name is not the name
}

TEST(StringListNames, SetValueReplacesAppendsAndRemoves) {
    StringList list = StringList::FromText("0=5\r\nName=old\r\nname=shadowed\r\n2=x");
    list.SetValue("NAME", "new=value");  // replaces the first match in place
    list.SetValue("3", "appended");
    list.SetValue("0", "");               // an empty value removes the line
    list.SetValue("absent", "");          // removing a missing name changes nothing
    // The replaced line takes over the caller's spelling NAME, keeps its place, and the later line
    // with the same name is not touched.
    EXPECT_EQ(list.Text(), "NAME=new=value\r\nname=shadowed\r\n2=x\r\n3=appended\r\n");
    EXPECT_EQ(list.Value("name"), "new=value");
    list.SetValue("name", "");
    EXPECT_EQ(list.Value("name"), "shadowed");  // the second line now comes first
}

TEST(StringListSorted, AddInsertsInOrderWithTiesAfterEqualItems) {
    StringList list;
    list.SetSorted(true);
    EXPECT_EQ(list.Add("b", 1), 0);
    EXPECT_EQ(list.Add("d", 2), 1);
    EXPECT_EQ(list.Add("a", 3), 0);
    EXPECT_EQ(list.Add("B", 4), 2);  // equal to "b" regardless of case: goes after it
    EXPECT_EQ(list.Add("c", 5), 3);
    EXPECT_EQ(list.Add("b", 6), 3);  // after both earlier equals
    EXPECT_EQ(list.Add("e", 7), 6);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "B", "b", "c", "d", "e"}));
    // Objects move together with their lines. The three equal items hold 1, 4 and 6, the order in
    // which they were added.
    const std::intptr_t objects[] = {3, 1, 4, 6, 5, 2, 7};
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Object(i), objects[i]);
    EXPECT_EQ(list.IndexOf("B"), 1);  // the first equal item
    EXPECT_EQ(list.IndexOf("bb"), -1);
    EXPECT_EQ(list.IndexOf("f"), -1);
}

// Case folding is what puts "apple" before "Zebra"; by raw bytes the capital Z (0x5A) would come
// before a (0x61).
TEST(StringListSorted, UsesCaseInsensitiveCodePageOrder) {
    StringList list;
    list.SetSorted(true);
    for (std::string_view text : {"яблоко"_w1251, "Банан"_w1251, "apple"_w1251, "ёж"_w1251, "Абрикос"_w1251, "Zebra"_w1251})
        list.Add(std::string(text));
    // Ё (0xA8) precedes А..Я (0xC0..) in the code page; ASCII precedes both.
    const std::vector<std::string> expected = {"apple", "Zebra", std::string("ёж"_w1251), std::string("Абрикос"_w1251),
                                               std::string("Банан"_w1251), std::string("яблоко"_w1251)};
    EXPECT_EQ(Lines(list), expected);
}

// The time stamps have a fixed width and run from year to second, so text order is also time
// order. Lines with the same stamp are ordered by the text after the bar.
TEST(StringListSorted, HistoryStyleLinesComeOutInTimeOrder) {
    StringList list;
    list.SetSorted(true);
    list.Add("20050810143000|b");
    list.Add("20050810103000|z");
    list.Add("20050810143000|A");
    list.Add("20041231235959|late");
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"20041231235959|late", "20050810103000|z",
                                                     "20050810143000|A", "20050810143000|b"}));
}

TEST(StringListSorted, SwitchingOnSortsStablyAndRefusesPositionalEdits) {
    StringList list = StringList::FromText("c\r\nB\r\na\r\nb");
    // The two objects mark "B" and "b", which compare as equal. After sorting, 10 must still come
    // before 20, showing that equal lines keep their earlier order.
    list.SetObject(1, 10);
    list.SetObject(3, 20);
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "B", "b", "c"}));
    EXPECT_EQ(list.Object(1), 10);
    EXPECT_EQ(list.Object(2), 20);
    EXPECT_THROW(list.Insert(0, "x"), std::logic_error);
    EXPECT_THROW(list.Set(0, "x"), std::logic_error);
    // Sorting stays switched on, so text loaded later is put in order as well.
    list.SetText("y\r\nx");
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "y"}));
    // SetValue remains allowed on a sorted list, because it lets the list pick the position
    // instead of naming one.
    list.SetValue("a", "1");
    list.SetValue("x", "2");  // "x" has no "=": appended, in order
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a=1", "x", "x=2", "y"}));
    list.SetValue("a", "9");  // replaced and re-sorted
    EXPECT_EQ(list.Value("a"), "9");
    // Replacing the value of "a" must not leave its old line behind, so the count stays at four.
    EXPECT_EQ(list.Count(), 4);
}

}  // namespace
}  // namespace pt::base
