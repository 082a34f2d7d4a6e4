#include "src/blank/blank_history.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/string_list.h"

namespace pt::blank {
namespace {

using base::EncodeDateTime;
using base::StringList;

// Gives a time in days with zero milliseconds, so stamps built here are whole seconds and can be
// compared exactly with what a history gives back.
double At(int y, int m, int d, int h, int n, int s) { return EncodeDateTime({y, m, d, h, n, s, 0}); }

StringList ListOf(const std::vector<std::string>& lines) {
    StringList list;
    for (const auto& line : lines) list.Add(line);
    return list;
}

std::vector<std::string> LinesOf(const StringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
    return lines;
}

// One history entry in comparable form. Holding the time as digits makes a failed comparison
// readable and avoids comparing floating-point values.
struct Entry {
    std::string stamp;  // as DateTimeToText14 writes it
    std::string text;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this operator through the namespace of Entry and uses it to print entries when
// an expectation fails.
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.stamp << "|" << e.text; }

// Reads every index below EntryCount and expects each read to succeed. EXPECT_TRUE is used because
// the ASSERT macros need a function returning void, and this one returns the list.
std::vector<Entry> EntriesOf(const tBlankHistory& history) {
    std::vector<Entry> entries;
    for (int i = 0; i < history.EntryCount(); ++i) {
        double t = -1;
        std::string text;
        EXPECT_TRUE(history.ReadEntry(i, t, text));
        entries.push_back({DateTimeToText14(t), text});
    }
    return entries;
}

// Passes a history through its saved lines into a new object, so whatever the lines do not carry
// is lost and shows up when the caller compares entries.
tBlankHistory Reloaded(const tBlankHistory& history) {
    StringList lines;
    history.SaveToLines(&lines);
    tBlankHistory copy;
    copy.LoadFromLines(&lines);
    return copy;
}

// The first two entries share the hour 2013051410, so one H line serves both; 11:00:00 opens a
// second group. "I1507first" is minute 15, second 07 and the text with no separator. Three entries
// plus two hours make five lines.
TEST(BlankHistory, ThreeEntriesAcrossAnHourGiveFiveCompactLines) {
    tBlankHistory history;
    history.AddEntry("first", At(2013, 5, 14, 10, 15, 7));
    history.AddEntry("second", At(2013, 5, 14, 10, 59, 59));
    history.AddEntry("third", At(2013, 5, 14, 11, 0, 0));
    // The target list starts with a line of its own to show that saving replaces the contents
    // instead of appending to them.
    StringList lines = ListOf({"stale line"});
    history.SaveToLines(&lines);
    EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"H2013051410", "I1507first", "I5959second", "H2013051411",
                                                        "I0000third"}));

    tBlankHistory loaded;
    // An entry present before the load must be gone after it, since loading replaces the history
    // and does not merge.
    loaded.AddEntry("dropped by the load", At(2000, 1, 1, 0, 0, 0));
    loaded.LoadFromLines(&lines);
    EXPECT_EQ(EntriesOf(loaded), (std::vector<Entry>{{"20130514101507", "first"},
                                                     {"20130514105959", "second"},
                                                     {"20130514110000", "third"}}));
}

// AddEntry returns the index at which the entry landed, so each expected number follows from the
// entries added before it. "late" goes to 0, then "early" also goes to 0 and pushes "late" to 1,
// and "Beta" lands between them at 1.
TEST(BlankHistory, EntriesComeBackInTimeOrderAndTiesByTextIgnoringCase) {
    tBlankHistory history;
    const double t = At(2013, 5, 14, 10, 0, 0);
    EXPECT_EQ(history.AddEntry("late", At(2013, 5, 14, 11, 0, 0)), 0);
    EXPECT_EQ(history.AddEntry("early", At(2013, 5, 13, 23, 0, 0)), 0);
    EXPECT_EQ(history.AddEntry("Beta", t), 1);
    EXPECT_EQ(history.AddEntry("alpha", t), 1);                // 'B' < 'a' as bytes, not without case
    EXPECT_EQ(history.AddEntry("Яблоко"_w1251, t), 3);
    EXPECT_EQ(history.AddEntry("арбуз"_w1251, t), 3);          // Cyrillic case too
    EXPECT_EQ(history.AddEntry("ALPHA", t), 2);                // equal without case: after the first
    // The extra 0.9 second is cut before sorting, so this entry ties with the others at 10:00:00
    // and its text places it after "Beta", at 4. With the fraction kept it would have come after
    // both Cyrillic entries, at 6.
    EXPECT_EQ(history.AddEntry("fractions dropped", t + 0.9 / 86400), 4);
    EXPECT_EQ(history.EntryCount(), 8);
    const std::vector<Entry> expected{
        {"20130513230000", "early"},
        {"20130514100000", "alpha"},
        {"20130514100000", "ALPHA"},
        {"20130514100000", "Beta"},
        {"20130514100000", "fractions dropped"},
        {"20130514100000", "арбуз"_w1251.data()},  // Cyrillic after Latin
        {"20130514100000", "Яблоко"_w1251.data()},
        {"20130514110000", "late"},
    };
    EXPECT_EQ(EntriesOf(history), expected);
    EXPECT_EQ(EntriesOf(Reloaded(history)), expected);

    history.ClearEntries();
    EXPECT_EQ(history.EntryCount(), 0);
}

// The only valid index is 0, so -1, 1 and 1000 cover both sides of the range. The outputs start as
// 5 and "junk" to prove that a failed read overwrites them.
TEST(BlankHistory, ReadEntryOutOfRangeGivesZeroAndEmptyText) {
    tBlankHistory history;
    history.AddEntry("only", At(2013, 5, 14, 10, 0, 0));
    for (int index : {-1, 1, 1000}) {
        double t = 5;
        std::string text = "junk";
        EXPECT_FALSE(history.ReadEntry(index, t, text)) << index;
        EXPECT_EQ(t, 0);
        EXPECT_EQ(text, "");
    }
    double t = 0;
    std::string text;
    EXPECT_TRUE(history.ReadEntry(0, t, text));
    EXPECT_EQ(t, At(2013, 5, 14, 10, 0, 0));
    EXPECT_EQ(text, "only");
}

TEST(BlankHistory, TextsWithBarsAndOddCharactersSurviveRoundTrips) {
    tBlankHistory history;
    const std::vector<std::string> texts{"a|b", "|", "||x||", "", "Присоединен вызов [Канал=3,АОН=|12|]"_w1251.data(),
                                         "I1234 looks like a line", "H2013051410"};
    // Each text gets its own second, from 0 to 6, which keeps the entries in the order of the
    // array; with equal times they would be sorted by text.
    for (std::size_t i = 0; i < texts.size(); ++i) history.AddEntry(texts[i], At(2013, 5, 14, 10, 0, int(i)));
    const std::vector<Entry> before = EntriesOf(history);
    // Compares with the source texts before the round trip, so that a text damaged by AddEntry
    // cannot pass by being equally damaged on both sides.
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(before[i].text, texts[i]);
    EXPECT_EQ(EntriesOf(Reloaded(history)), before);
}

// With no H line yet, minutes and seconds count from time zero, 30 December 1899: "I0102" is 1 *
// 60 + 2 = 62 seconds. Empty lines are passed over.
TEST(BlankHistory, EntryLinesBeforeAnyHourLineCountFromTheZeroDate) {
    StringList lines = ListOf({"I0102before", "", "H2013051409", "", "I5900after", ""});
    tBlankHistory history;
    history.LoadFromLines(&lines);
    EXPECT_EQ(EntriesOf(history),
              (std::vector<Entry>{{"18991230000102", "before"}, {"20130514095900", "after"}}));
    double t = -1;
    std::string text;
    ASSERT_TRUE(history.ReadEntry(0, t, text));
    EXPECT_EQ(t, 62.0 / 86400);
}

// A bad line costs only itself. Fields are read by position and trimmed, so "I 5 7" is minute 5,
// second 7. Minutes and seconds have no upper limit: 99 minutes and 99 seconds are 6039 seconds,
// or 1:40:39, which moves the entry from hour 10 to 11:40:39.
TEST(BlankHistory, LinesThatDoNotReadAreSkipped) {
    StringList lines = ListOf({
        "H2013051410",
        "I12",            // no seconds
        "Ixx00bad",       // minutes not a number
        "I-1-1minus one", // -1 is refused
        "i0000lower case",
        "Xforeign",
        " I0000indented",
        "H20130x1411",    // unreadable hour line: the base stays
        "I0005kept",
        "I 5 7trimmed",
        "I1234",          // no text
        "H",
        "I9999overflowing",
    });
    tBlankHistory history;
    history.LoadFromLines(&lines);
    EXPECT_EQ(EntriesOf(history), (std::vector<Entry>{{"20130514100005", "kept"},
                                                      {"20130514100507", "trimmed"},
                                                      {"20130514101234", ""},
                                                      {"20130514114039", "overflowing"}}));
}

// Here the digits of the hour line do read as numbers but name no real hour: 31 February, month
// 13, hour 24, year 0, month -2 and hour -2. Unlike an unreadable hour line, this throws, and the
// history is left empty, without the old entry or the one loaded before the bad line.
TEST(BlankHistory, AnImpossibleHourLineEndsTheLoad) {
    for (const char* bad : {"H2013023112", "H2013130110", "H2013051424", "H0000010100", "H2013-20110", "H20130514-2"}) {
        StringList lines = ListOf({"H2013051410", "I0000fine", bad, "I0000after"});
        tBlankHistory history;
        history.AddEntry("old", At(2000, 1, 1, 0, 0, 0));
        EXPECT_THROW(history.LoadFromLines(&lines), HistoryLoadError) << bad;
        EXPECT_EQ(history.EntryCount(), 0) << bad;
    }
}

// A null list is accepted by both calls. Saving the now empty history into a real list still
// clears that list.
TEST(BlankHistory, WithoutAListSaveDoesNothingAndLoadOnlyClears) {
    tBlankHistory history;
    history.AddEntry("x", At(2013, 5, 14, 10, 0, 0));
    EXPECT_NO_THROW(history.SaveToLines(nullptr));
    history.LoadFromLines(nullptr);
    EXPECT_EQ(history.EntryCount(), 0);
    StringList lines = ListOf({"old"});
    history.SaveToLines(&lines);
    EXPECT_EQ(lines.Count(), 0);
}

// Grouping by hour must follow the written hour digits: a stamp a hair below the hour in
// floating point must not land in the previous hour's group.
TEST(BlankHistory, HourGroupsHoldAcrossManyDaysAndBeforeTheEpoch) {
    // Each hour gets its first and its last second, the two places where a rounding slip would
    // move an entry into a neighbouring group.
    tBlankHistory history;
    for (int day = 0; day < 400; ++day) {
        const double date = base::EncodeDate(2012, 1, 1) + day;
        for (int hour = 0; hour < 24; ++hour) {
            history.AddEntry("top", date + base::EncodeTime(hour, 0, 0, 0));
            history.AddEntry("end", date + base::EncodeTime(hour, 59, 59, 0));
        }
    }
    // Two entries before day zero, 30 December 1899, where times are negative; they must still
    // sort first and keep their written hour.
    history.AddEntry("old", At(1899, 12, 29, 23, 30, 15));
    history.AddEntry("older", At(1, 1, 1, 0, 0, 1));
    const std::vector<Entry> before = EntriesOf(history);
    EXPECT_EQ(before[0], (Entry{"00010101000001", "older"}));
    EXPECT_EQ(before[1], (Entry{"18991229233015", "old"}));
    EXPECT_EQ(EntriesOf(Reloaded(history)), before);

    StringList lines;
    history.SaveToLines(&lines);
    EXPECT_EQ(lines.Count(), 400 * 24 * 3 + 4);
    EXPECT_EQ(lines.Get(2), "H1899122923");
    EXPECT_EQ(lines.Get(3), "I3015old");
}

// Milliseconds are cut, not rounded: 9:05:07.999 still ends in 07. Values that are no date at all,
// such as NaN, infinity or ten billion days, give the text of time zero.
TEST(DateTimeText14, WritesFourteenDigits) {
    EXPECT_EQ(DateTimeToText14(0), "18991230000000");
    EXPECT_EQ(DateTimeToText14(At(2013, 5, 14, 9, 5, 7)), "20130514090507");
    EXPECT_EQ(DateTimeToText14(EncodeDateTime({2013, 5, 14, 9, 5, 7, 999})), "20130514090507");
    EXPECT_EQ(DateTimeToText14(At(1899, 12, 29, 12, 0, 0)), "18991229120000");
    EXPECT_EQ(DateTimeToText14(At(1, 1, 1, 0, 0, 0)), "00010101000000");
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e10, -1e10})
        EXPECT_EQ(DateTimeToText14(bad), "18991230000000") << bad;
}

TEST(DateTimeText14, ReadsFieldsByPositionWithFallback) {
    // The fallback differs from every real time in the table, so a refused text cannot be mistaken
    // for a parsed one.
    constexpr double F = -77;
    struct Case {
        std::string_view text;
        double expected;
    };
    // The text is trimmed as a whole, then cut into fields of 4, 2, 2, 2, 2 and 2 characters.
    // "2013 514 0 5 7" splits into 2013, 5, 14, 0, 5 and 7. A last field of one character is
    // enough, an empty one is not, and a plus sign is read as part of the number.
    const Case cases[] = {
        {"20130514101507", At(2013, 5, 14, 10, 15, 7)},
        {"  20130514101507\t ", At(2013, 5, 14, 10, 15, 7)},
        {"2013 514 0 5 7", At(2013, 5, 14, 0, 5, 7)},      // each field trimmed
        {"2013051410150", At(2013, 5, 14, 10, 15, 0)},      // last field cut short
        {"20130514101507999", At(2013, 5, 14, 10, 15, 7)},  // beyond 14: ignored
        {"18991229120000", At(1899, 12, 29, 12, 0, 0)},
        {"18991230000000", 0},
        {"201305141015", F},     // seconds missing
        {"", F},
        {"   ", F},
        {"2013O514101507", F},   // letter O
        {"-0010101000000", F},   // year -1
        {"2013-114101507", F},   // month -1
        {"20130231101507", F},
        {"20131301101507", F},
        {"20130514240000", F},
        {"20130514106000", F},
        {"20130514101560", F},
        {"00000101000000", F},
        {"2013+5141015+7", At(2013, 5, 14, 10, 15, 7)},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToDateTime14(c.text, F), c.expected) << c.text;
}

TEST(DateTimeText14, RoundTripsEverySecondOfADay) {
    for (const double date : {base::EncodeDate(2013, 5, 14), base::EncodeDate(1899, 12, 29)}) {
        // The step of 7 gives 12343 instants per date, and as 7 has no common factor with 60, each
        // second from 0 to 59 comes up.
        for (int second = 0; second < 86400; second += 7) {
            const double t = base::CombineDateTime(date, base::EncodeTime(second / 3600, second / 60 % 60, second % 60, 0));
            const std::string text = DateTimeToText14(t);
            // Compares the doubles exactly, and stops at the first mismatch instead of reporting
            // thousands.
            ASSERT_EQ(TextToDateTime14(text, -1), t) << text;
        }
    }
}

}  // namespace
}  // namespace pt::blank
