/*
 * These tests pin down a reader and a writer for texts made of "name=value" lines. The reader is
 * given fixed texts and asked for single values or for runs of numbered names. The writer is
 * driven by Set calls, and its Text() is compared with an exact string or parsed again by a
 * reader. For random input the expected result comes from base::StringList, which is given the
 * same text and the same changes, so a change of the line rules must be made on both sides.
 */
#include "src/blank/record_text_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"

namespace pt::blank {
namespace {

// Copies each line into a pair that owns its string, so a whole result can be compared in one
// EXPECT_EQ and order and count are checked along with the values.
std::vector<std::pair<std::int32_t, std::string>> NumberedOf(const tRecordTextReader& reader, std::string_view prefix,
                                                             std::int32_t count) {
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (const NumberedLine& line : reader.Numbered(prefix, count)) out.emplace_back(line.number, line.value);
    return out;
}

using Numbered = std::vector<std::pair<std::int32_t, std::string>>;

TEST(RecordTextReader, NamesMatchIgnoringCaseAndTheFirstLineCounts) {
    // "key=x=y" shows that a line splits at its first equals sign. "plain line" has none, so it
    // holds no name at all. The Cyrillic name is stored as Windows-1251 bytes and looked up in
    // capitals, so ignoring case has to cover those bytes as well as ASCII.
    const std::string text = std::string("a=1\r\nA=2\r\nplain line\r\nkey=x=y\r\nempty=\r\n") +
                             std::string("Имя"_w1251) + "=cyr\r\n";
    const tRecordTextReader reader(text);
    EXPECT_EQ(reader.Value("a"), "1");
    EXPECT_EQ(reader.Value("KEY"), "x=y");
    EXPECT_EQ(reader.Value("ИМЯ"_w1251), "cyr");
    // Value gives "" both for an empty value and for a missing name. Has is what tells the two
    // apart.
    EXPECT_TRUE(reader.Has("empty"));
    EXPECT_EQ(reader.Value("empty"), "");
    EXPECT_FALSE(reader.Has("missing"));
    EXPECT_FALSE(reader.Has("plain line"));
    EXPECT_EQ(reader.Value("missing"), "");
}

TEST(RecordTextReader, LinesEndAtCrLfLfOrCrAndTheLastNeedsNoBreak) {
    // The text mixes all three line ends, and the doubled CR LF after c=3 leaves an empty line
    // that must not disturb the line after it.
    const tRecordTextReader reader("a=1\nb=2\rc=3\r\n\r\nd=4");
    EXPECT_EQ(reader.Value("a"), "1");
    EXPECT_EQ(reader.Value("b"), "2");
    EXPECT_EQ(reader.Value("c"), "3");
    EXPECT_EQ(reader.Value("d"), "4");
}

TEST(RecordTextReader, NumberedLinesComeInNumberOrderBelowTheCount) {
    // A number counts only in its plain decimal form: 07, -1, +3, " 4" and 1x are all passed over,
    // so "H.+3=plus" does not take the place of the later "H.3=three". For the repeated number 0
    // the earlier line wins although its prefix is in lower case.
    const tRecordTextReader reader(
        "H.2=two\r\nh.0=zero\r\nH.5=five\r\nH.0=later zero\r\nH.07=padded\r\nH.-1=minus\r\nH.+3=plus\r\n"
        "H. 4=blank\r\nH.1x=junk\r\nX.1=other\r\nH.3=three\r\n");
    // The count is an exclusive upper bound: H.5 is missing with a count of 5 and appears with 6.
    EXPECT_EQ(NumberedOf(reader, "H.", 5), (Numbered{{0, "zero"}, {2, "two"}, {3, "three"}}));
    EXPECT_EQ(NumberedOf(reader, "H.", 6), (Numbered{{0, "zero"}, {2, "two"}, {3, "three"}, {5, "five"}}));
    EXPECT_TRUE(NumberedOf(reader, "H.", 0).empty());
    EXPECT_TRUE(NumberedOf(reader, "H.", -7).empty());
}

TEST(RecordTextReader, AHugeCountReadsOnlyTheLinesPresent) {
    // Trying each number below the count would take over two thousand million lookups, so the work
    // has to follow the lines present. Number 2147483647 equals the count and is left out, and
    // 99999999999 does not fit an int32 and must be dropped, not wrapped into range.
    const tRecordTextReader reader("H.Count=2147483647\r\nH.0=a\r\nH.2147483646=last\r\nH.2147483647=beyond\r\n"
                                   "H.99999999999=overflow\r\n");
    EXPECT_EQ(NumberedOf(reader, "H.", 2147483647), (Numbered{{0, "a"}, {2147483646, "last"}}));
}

TEST(RecordTextReader, FindsWhatTheStringListFindsOverRandomTexts) {
    // Numbered names in any order, padded and oversized numbers, case variants, repeats.
    const std::vector<std::string> names = {"H.0", "h.0", "H.1", "H.01", "H.10", "H.2147483647", "H.2147483648",
                                            "99.-1", "99.-10", "99.-", "0", "00", "14", "", "x", "X1", "x1",
                                            "H.Count", "h.count", std::string("Ж.5"_w1251), std::string("ж.5"_w1251)};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string text;
        for (int k = 0; k < 40; ++k) {
            const std::string& name = names[random() % names.size()];
            // About one line in ten is the bare name without an equals sign. With the empty name
            // that makes an empty line, otherwise a line such as "=42".
            text += random() % 10 == 0 ? name : name + "=" + std::to_string(random() % 100);
            text += "\r\n";
        }
        const tRecordTextReader reader(text);
        const base::StringList list = base::StringList::FromText(text);
        // Each name is looked up, whether or not this round's text happened to include it, so
        // absent names are compared too.
        for (const std::string& name : names) {
            EXPECT_EQ(reader.Has(name), list.IndexOfName(name) >= 0) << name << " in\n" << text;
            EXPECT_EQ(reader.Value(name), list.Value(name)) << name << " in\n" << text;
        }
    }
}

TEST(RecordTextWriter, SetReplacesInPlaceAppendsNewNamesAndEmptyRemoves) {
    tRecordTextWriter writer;
    writer.Set("a", "1");
    writer.Set("b", "2");
    writer.SetInt("c", -3);
    writer.Set("A", "10");  // the line keeps its place and takes the new spelling
    writer.Set("b", "");
    // Removing a name that has no line changes nothing.
    writer.Set("never", "");
    EXPECT_EQ(writer.Text(), "A=10\r\nc=-3\r\n");
    // A removed name does not get its old place back: b stood before c and now follows it.
    writer.Set("b", "again");
    EXPECT_EQ(writer.Text(), "A=10\r\nc=-3\r\nb=again\r\n");
    EXPECT_EQ(tRecordTextWriter().Text(), "");
}

TEST(RecordTextWriter, StartsFromATextKeepingItsLinesAndDuplicates) {
    // The start text mixes LF and CR LF and ends without a break, yet Text() ends each line with
    // CR LF. The line without a name and the second x line are kept where they are.
    tRecordTextWriter writer("x=1\nplain\r\nX=2\r\ny=a=b");
    writer.Set("x", "one");
    EXPECT_EQ(writer.Text(), "x=one\r\nplain\r\nX=2\r\ny=a=b\r\n");
    // Removing the first line of a name makes the next one count.
    writer.Set("x", "");
    writer.Set("X", "two");
    EXPECT_EQ(writer.Text(), "plain\r\nX=two\r\ny=a=b\r\n");
    writer.Set("x", "");
    // Both x lines are gone by now, so this Set finds nothing to replace and appends.
    writer.Set("x", "new");
    EXPECT_EQ(writer.Text(), "plain\r\ny=a=b\r\nx=new\r\n");
}

TEST(RecordTextWriter, ALineBreakInAValueCannotForgeAnotherKey) {
    tRecordTextWriter writer;
    // Each CR and each LF turns into one space, so CR LF leaves two. Kept as they were, the breaks
    // would put a line "99.-1=6" ahead of the real one, and the reader, which takes the first line
    // of a name, would answer 6 instead of 2.
    writer.Set("note", "first\r\n99.-1=6\rlast\n");
    writer.Set("99.-1", "2");
    const std::string text = writer.Text();
    EXPECT_EQ(text, "note=first  99.-1=6 last \r\n99.-1=2\r\n");
    const tRecordTextReader reader(text);
    EXPECT_EQ(reader.Value("99.-1"), "2");
    EXPECT_EQ(reader.Value("note"), "first  99.-1=6 last ");
    // Replacing a value goes through the same rule.
    writer.Set("99.-1", "5\r\nH.Count=9");
    EXPECT_FALSE(tRecordTextReader(writer.Text()).Has("H.Count"));
}

TEST(RecordTextWriter, TextReadsBackLikeTheStringList) {
    // The same operations on the list form of the rules give the same text.
    tRecordTextWriter writer("k1=v1\r\nK2=v2\r\nk3=v3\r\n");
    base::StringList list = base::StringList::FromText("k1=v1\r\nK2=v2\r\nk3=v3\r\n");
    // The steps mix replacing, adding, removing and adding again. K1 removes the line k1, so the
    // last step puts k1 at the end, after k4 and k5.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"k2", "changed"}, {"k4", "new"}, {"K1", ""}, {"k5", "x=y"}, {"k3", ""}, {"k1", "back"}};
    for (const auto& [name, value] : steps) {
        writer.Set(name, value);
        list.SetValue(name, value);
    }
    EXPECT_EQ(writer.Text(), list.Text());
}

TEST(RecordTextWriter, FollowsTheListRulesOverRandomSetsAndRemovals) {
    // Names in either case, numbered ones near and far beyond the others, values of any
    // length: lines are replaced in place by shorter and longer values, removed, and their
    // duplicates take over.
    std::vector<std::string> names = {"a", "A", "b", "B", "c", "h.30", "H.2147483647", "14", "0", "99.-1", "H.01"};
    // Numbers 0 to 19 come up twice each, odd ones with "H." and even ones with "h.". H.3 meets
    // both the H.3 and h.3 lines of the start text, so ignoring case and handling duplicates are
    // tried together.
    for (int n = 0; n < 40; ++n) names.push_back((n % 2 ? "H." : "h.") + std::to_string(n % 20));
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        const std::string start = "a=1\r\nno name\r\nB=2\r\nA=dup\r\nb=\r\nH.3=x\r\nh.3=y\r\nH.40=far\r\n";
        tRecordTextWriter writer(start);
        base::StringList list = base::StringList::FromText(start);
        for (int step = 0; step < 300; ++step) {
            const std::string& name = names[random() % names.size()];
            // At least one value in four is empty, which makes the step a removal. The rest have
            // up to 29 characters, so replaced lines both grow and shrink.
            const std::string value(random() % 4 == 0 ? 0 : random() % 30, char('0' + random() % 10));
            writer.Set(name, value);
            list.SetValue(name, value);
            // Comparing after each step stops at the first difference, before later steps can hide
            // which operation caused it.
            ASSERT_EQ(writer.Text(), list.Text()) << "round " << round << " step " << step;
        }
    }
}

TEST(RecordTextWriter, ManyLinesOfOneNameStayLinear) {
    // A text of 100,000 lines of one name: chaining them must not walk the chain per line.
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += "x=" + std::to_string(i) + "\r\n";
    // Walking the chain for each added line would cost about 100,000 * 100,000 / 2, or five
    // thousand million, steps.
    tRecordTextWriter writer(text);
    // The two removals take away x=0 and then x=1, so the first line left holds 2. The reader
    // below is built from the untouched text and still finds 0.
    writer.Set("X", "");
    writer.Set("x", "");
    EXPECT_EQ(tRecordTextReader(writer.Text()).Value("x"), "2");
    const tRecordTextReader reader(text);
    EXPECT_EQ(reader.Value("X"), "0");
    // With the prefix "x" nothing remains of the name to read as a number, so none of the lines is
    // numbered.
    EXPECT_EQ(reader.Numbered("x", 5).size(), 0u);
}

}  // namespace
}  // namespace pt::blank
