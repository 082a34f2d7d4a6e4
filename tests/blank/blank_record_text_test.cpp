// The base record text of a blank: its keys, their defaults and the history lines, as the
// blank writes and reads them and as the host stores them through the exports.
#include "src/blank/blank_record_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "tests/blank/text_blank_kind.h"

namespace pt::blank::testing {
namespace {

using Text = std::string;

// A history entry in comparable form. The stamp is kept as fourteen digits, so entries are equal
// when they agree to the second and a failed comparison prints readable dates.
struct Entry {
    std::string stamp;
    std::string text;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.stamp << "|" << e.text; }

// Reads entries until ReadEntry reports that the index is past the end, which means the history's
// own order is kept and an empty history gives an empty list.
std::vector<Entry> EntriesOf(const tBlankHistory& history) {
    std::vector<Entry> entries;
    double t = 0;
    std::string text;
    for (int i = 0; history.ReadEntry(i, t, text); ++i) entries.push_back({DateTimeToText14(t), text});
    return entries;
}

class BlankRecordTextTest : public TextBlankTest {
protected:
    // A view-only blank (no host handle): its getters answer from its fields.
    std::unique_ptr<TextBlank> FilledBlank() {
        auto b = MakeTextBlank();
        b->Tag = 7;
        b->OrderNumber = 42;
        b->OrderTime = now;
        b->ProcTime = At(2005, 8, 10, 15, 0, 0);
        b->ExecTime = At(2005, 8, 10, 15, 1, 2);
        b->Status = 5;
        b->FirstOperator = 11;
        b->LastOperator = 12;
        b->CloseTime = At(2005, 8, 10, 15, 20, 0);
        b->OrderDuration = 3725;
        b->History->AddEntry("Присоединен вызов"_w1251, At(2005, 8, 10, 15, 0, 0));
        // Added after the 15:00:00 entry but one second earlier in time. The expected text lists
        // it first, so the order of adding must not decide the order of the lines.
        b->History->AddEntry("a|b", At(2005, 8, 10, 14, 59, 59));
        return b;
    }
    // A blank whose fields hold none of the load defaults, to see each default set.
    std::unique_ptr<TextBlank> LoadedBlank(const Text& text) {
        // Loading into a filled blank is what makes the default checks meaningful: a key that the
        // load forgot to reset would still show the old value.
        auto b = FilledBlank();
        b->LoadFromText(text);
        return b;
    }
};

const Text kFilledText = Text("0=7\r\n1=42\r\n2=20050810143027\r\n3=20050810150000\r\n50=20050810150102\r\n") +
                         "99.-1=5\r\n99.-10=11\r\n99.-11=12\r\n99.-12=20050810152000\r\n14=3725\r\n" +
                         "H.Count=4\r\nH.0=H2005081014\r\nH.1=I5959a|b\r\nH.2=H2005081015\r\nH.3=I0000" +
                         Text("Присоединен вызов"_w1251) + "\r\n";

TEST_F(BlankRecordTextTest, SaveWritesTheBaseKeysInOrderThenTheHistoryLines) {
    EXPECT_EQ(FilledBlank()->SaveToText(), kFilledText);
}

// An empty history writes no H lines at all, not even a count of 0. A time of 0 is written as its
// calendar date, 30 December 1899 at midnight.
TEST_F(BlankRecordTextTest, AFreshBlankWritesNoHistoryCountAndTheZeroTimeAsDigits) {
    EXPECT_EQ(MakeTextBlank()->SaveToText(),
              "0=0\r\n1=-1\r\n2=20050810143027\r\n3=20050810143000\r\n50=18991230000000\r\n99.-1=-1\r\n"
              "99.-10=-1\r\n99.-11=-1\r\n99.-12=18991230000000\r\n14=-1\r\n");
}

TEST_F(BlankRecordTextTest, SavedAndLoadedKeepsEveryFieldToTheSecondAndTheHistory) {
    const auto saved = FilledBlank();
    auto loaded = MakeTextBlank();
    // An entry that is already there must vanish: loading replaces the history and does not add to
    // it.
    loaded->History->AddEntry("dropped by the load", At(2001, 1, 1, 0, 0, 0));
    loaded->LoadFromText(saved->SaveToText());
    EXPECT_EQ(loaded->Tag, 7);
    EXPECT_EQ(loaded->OrderNumber, 42);
    // Compared with the whole second and not with the saved blank's field, because the text keeps
    // no fraction of a second.
    EXPECT_DOUBLE_EQ(loaded->OrderTime, At(2005, 8, 10, 14, 30, 27));
    EXPECT_DOUBLE_EQ(loaded->ProcTime, saved->ProcTime);
    EXPECT_DOUBLE_EQ(loaded->ExecTime, saved->ExecTime);
    EXPECT_EQ(loaded->Status, 5);
    EXPECT_EQ(loaded->FirstOperator, 11);
    EXPECT_EQ(loaded->LastOperator, 12);
    EXPECT_DOUBLE_EQ(loaded->CloseTime, saved->CloseTime);
    EXPECT_EQ(loaded->OrderDuration, 3725);
    EXPECT_EQ(EntriesOf(*loaded->History), EntriesOf(*saved->History));
    EXPECT_EQ(loaded->SaveToText(), kFilledText);
}

TEST_F(BlankRecordTextTest, AnEmptyTextLoadsEveryDefault) {
    const auto b = LoadedBlank("");
    EXPECT_EQ(b->Tag, 0);
    EXPECT_EQ(b->OrderNumber, -1);
    // Missing times fall back in two ways: the order and processing times become the current time,
    // while the execution and closing times become 0.
    EXPECT_DOUBLE_EQ(b->OrderTime, now);
    EXPECT_DOUBLE_EQ(b->ProcTime, now);
    EXPECT_EQ(b->ExecTime, 0);
    EXPECT_EQ(b->Status, 2);  // in service, unlike a fresh blank's -1
    EXPECT_EQ(b->FirstOperator, -1);
    EXPECT_EQ(b->LastOperator, -1);
    EXPECT_EQ(b->CloseTime, 0);
    EXPECT_EQ(b->OrderDuration, -1);
    EXPECT_EQ(b->History->EntryCount(), 0);
}

// One key's value and what it loads as.
struct KeyCase {
    const char* what;
    Text text;
    double TextBlank::*time = nullptr;
    std::int32_t TextBlank::*number = nullptr;
    double expected = 0;  // a date-time, or the integer; kNow for the current time
};
// Stands for the fixture's now, which the table of cases cannot name because it belongs to a test
// object. The test replaces it before comparing.
constexpr double kNow = -123456;

class BlankRecordTextKeys : public BlankRecordTextTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BlankRecordTextKeys, LoadAsTheirValueOrTheirDefault) {
    const KeyCase& c = GetParam();
    const auto b = LoadedBlank(c.text);
    const double expected = c.expected == kNow ? now : c.expected;
    if (c.time)
        EXPECT_DOUBLE_EQ((*b).*c.time, expected) << c.text;
    else
        EXPECT_EQ((*b).*c.number, std::int32_t(expected)) << c.text;
}

// Whole minutes on the same day as the frozen clock, which stands at 14:30:27. A loaded value can
// thus be told from the current-time default.
const double kAug10 = base::EncodeDateTime({2005, 8, 10, 14, 30, 0, 0});

// The rows fix some uneven rules. Blanks around a time are trimmed, but a blank in a number makes
// it invalid. 4294967297 is 2^32 + 1 and must give the default -1, not a wrapped 1. Key 50 beats
// ExecTime wherever it stands, even when it is empty, and among lines of the same name the first
// one counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlankRecordTextKeys,
    ::testing::Values(
        KeyCase{"order time exact", "2=20050810143000", &TextBlank::OrderTime, nullptr, kAug10},
        KeyCase{"order time of ten digits", "2=2005081014", &TextBlank::OrderTime, nullptr, kNow},
        KeyCase{"order time trimmed", "2=  20050810143000  ", &TextBlank::OrderTime, nullptr, kAug10},
        KeyCase{"order time with letters", "2=2005O810143000", &TextBlank::OrderTime, nullptr, kNow},
        KeyCase{"proc time of month 13", "3=20051310143000", &TextBlank::ProcTime, nullptr, kNow},
        KeyCase{"proc time of 31 September", "3=20050931120000", &TextBlank::ProcTime, nullptr, kNow},
        KeyCase{"proc time of hour 24", "3=20050810240000", &TextBlank::ProcTime, nullptr, kNow},
        KeyCase{"close time empty", "99.-12=", &TextBlank::CloseTime, nullptr, 0},
        KeyCase{"close time of zero digits", "99.-12=18991230000000", &TextBlank::CloseTime, nullptr, 0},
        KeyCase{"exec time from ExecTime", "ExecTime=20050810143000", &TextBlank::ExecTime, nullptr, kAug10},
        KeyCase{"50 wins over ExecTime", "ExecTime=20010101000000\r\n50=20050810143000", &TextBlank::ExecTime,
                nullptr, kAug10},
        KeyCase{"an empty 50 still wins", "50=\r\nExecTime=20050810143000", &TextBlank::ExecTime, nullptr, 0},
        KeyCase{"names ignore case", "EXECTIME=20050810143000", &TextBlank::ExecTime, nullptr, kAug10},
        KeyCase{"status missing", "0=1", nullptr, &TextBlank::Status, 2},
        KeyCase{"status negative", "99.-1=-1", nullptr, &TextBlank::Status, -1},
        KeyCase{"the first line of a name counts", "99.-1=6\r\n99.-1=1", nullptr, &TextBlank::Status, 6},
        KeyCase{"order number plus sign", "1=+15", nullptr, &TextBlank::OrderNumber, 15},
        KeyCase{"order number not a number", "1=abc", nullptr, &TextBlank::OrderNumber, -1},
        KeyCase{"order number with a blank", "1= 15", nullptr, &TextBlank::OrderNumber, -1},
        KeyCase{"order number beyond 32 bits", "1=4294967297", nullptr, &TextBlank::OrderNumber, -1},
        KeyCase{"tag minimum", "0=-2147483648", nullptr, &TextBlank::Tag, -2147483648.0},
        KeyCase{"duration empty", "14=", nullptr, &TextBlank::OrderDuration, -1},
        KeyCase{"operators", "99.-10=3\r\n99.-11=4", nullptr, &TextBlank::LastOperator, 4},
        KeyCase{"LF line breaks", "0=1\n99.-10=3\n", nullptr, &TextBlank::FirstOperator, 3},
        KeyCase{"a value holding =", "1=5=6", nullptr, &TextBlank::OrderNumber, -1}),
    [](const auto& param) {
        std::string name = param.param.what;
        // Test names may hold only letters, digits and underscores, so the other characters of the
        // description are replaced. The cast keeps isalnum from getting a negative value.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(BlankRecordTextTest, MissingHistoryLinesBelowTheCountAddNothing) {
    const auto b = LoadedBlank("H.Count=3\r\nH.0=H2005081014\r\nH.1=I1507first\r\n");
    // The count promises three lines and H.2 is absent; the entry that can be read is kept and no
    // error is raised.
    EXPECT_EQ(EntriesOf(*b->History), (std::vector<Entry>{{"20050810141507", "first"}}));

    // Lines at or beyond the count and names not written as the history writes them are not read.
    const auto c = LoadedBlank("h.count=2\r\nH.1=I0102in\r\nh.0=H2005081014\r\nH.2=I0304beyond\r\n"
                               "H.01=I0506padded\r\nH.Count=9\r\n");
    // Only "in" survives. The first count, 2, holds against the later 9, which puts H.2 out of
    // range, and H.01 is not taken for H.1. Case does not matter, and H.0 applies to H.1 although
    // it stands after it in the text.
    EXPECT_EQ(EntriesOf(*c->History), (std::vector<Entry>{{"20050810140102", "in"}}));
}

TEST_F(BlankRecordTextTest, AHistoryCountThatIsNoPositiveNumberGivesAnEmptyHistory) {
    // The last count is too large for 32 bits and is treated like the other invalid ones. The two
    // lines below it are well formed, so only the count can keep them out.
    for (const Text count : {"0", "-3", "abc", "", "99999999999"}) {
        const auto b = LoadedBlank("H.Count=" + count + "\r\nH.0=H2005081014\r\nH.1=I1507first\r\n");
        EXPECT_EQ(b->History->EntryCount(), 0) << count;
    }
}

TEST_F(BlankRecordTextTest, AHugeHistoryCountReadsOnlyTheLinesPresent) {
    // Building 2^31 empty lines would take gigabytes and minutes; this must not.
    const auto b = LoadedBlank("H.Count=2147483647\r\nH.0=H2005081014\r\nH.2147483646=I1507last\r\n");
    EXPECT_EQ(EntriesOf(*b->History), (std::vector<Entry>{{"20050810141507", "last"}}));
}

TEST_F(BlankRecordTextTest, HistoryLinesOutOfOrderAreReadInNumberOrder) {
    const auto b = LoadedBlank("H.Count=4\r\nH.3=I0000eleven\r\nH.1=I1507ten\r\nH.2=H2005081011\r\n"
                               "H.0=H2005081010\r\n");
    // By number, hour 10 applies to "ten" and hour 11 to "eleven". Read in the order of the text,
    // the entries would get the wrong hours.
    EXPECT_EQ(EntriesOf(*b->History),
              (std::vector<Entry>{{"20050810101507", "ten"}, {"20050810110000", "eleven"}}));
}

TEST_F(BlankRecordTextTest, AnImpossibleHourLineFailsTheLoadAndOtherDamageIsSkipped) {
    auto b = MakeTextBlank();
    // The digits of H2005023110 can be read but name 31 February. That makes the whole load fail,
    // while a line whose digits cannot be read is merely passed over.
    EXPECT_THROW(b->LoadFromText("H.Count=2\r\nH.0=H2005023110\r\nH.1=I0000x\r\n"), HistoryLoadError);
    // Unreadable hour and entry lines are skipped; an entry before any hour counts from 1899.
    b->LoadFromText("H.Count=5\r\nH.0=I0102early\r\nH.1=HXX05081010\r\nH.2=I9Y00bad\r\nH.3=Zother\r\n"
                    "H.4=I0304late\r\n");
    // With no valid hour line before them, the entries count from time 0: I0102 becomes 00:01:02
    // on 30 December 1899.
    EXPECT_EQ(EntriesOf(*b->History),
              (std::vector<Entry>{{"18991230000102", "early"}, {"18991230000304", "late"}}));
}

TEST_F(BlankRecordTextTest, ALineBreakInAHistoryEntryCannotBreakTheRecordText) {
    auto b = MakeTextBlank();
    b->Status = 6;
    // The middle of this entry looks like a status line of the record. Each CR and each LF is
    // saved as one space, so the CR LF pair leaves two, and the entry stays on its own line.
    b->History->AddEntry("one\r\n99.-1=1\rtwo", At(2005, 8, 10, 14, 0, 0));
    const Text text = b->SaveToText();
    EXPECT_NE(text.find("H.1=I0000one  99.-1=1 two\r\n"), Text::npos) << text;
    auto loaded = MakeTextBlank();
    loaded->LoadFromText(text);
    // The 6 differs both from the 1 hidden in the entry and from the load default 2, so it can
    // only come from the real status key.
    EXPECT_EQ(loaded->Status, 6);
    EXPECT_EQ(EntriesOf(*loaded->History), (std::vector<Entry>{{"20050810140000", "one  99.-1=1 two"}}));
}

TEST_F(BlankRecordTextTest, EveryTruncationOfATextLoadsOrFailsOnlyOnTheHistory) {
    const Text text = kFilledText;
    // Runs from the empty text to the complete one. There is nothing to compare: the test fails if
    // any exception other than HistoryLoadError escapes.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        auto b = MakeTextBlank();
        try {
            b->LoadFromText(text.substr(0, n));
        } catch (const HistoryLoadError&) {
            // A cut hour line whose digits still read ("H200508") names no date.
        }
    }
    // Stray bytes: zero bytes, high bytes, lone "=" and nameless lines.
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        Text noise = text;
        // Overwrites up to eight bytes in place and keeps the length, so keys, separators and line
        // breaks can all be hit.
        for (int k = 0; k < 8; ++k) noise[random() % noise.size()] = char(random() % 256);
        auto b = MakeTextBlank();
        try {
            b->LoadFromText(noise);
        } catch (const HistoryLoadError&) {
        }
    }
}

TEST_F(BlankRecordTextTest, HistoryLinesHelpersWorkOnAnyText) {
    tBlankHistory history;
    history.AddEntry("x", At(2005, 8, 10, 14, 1, 2));
    // Names already present are replaced in place, others appended.
    EXPECT_EQ(HistoryToLines("a=1\r\nH.Count=7\r\nb=2\r\n", history),
              "a=1\r\nH.Count=2\r\nb=2\r\nH.0=H2005081014\r\nH.1=I0102x\r\n");
    // An empty history leaves the text alone and adds no count line.
    EXPECT_EQ(HistoryToLines("a=1\r\n", tBlankHistory()), "a=1\r\n");

    tBlankHistory loaded;
    loaded.AddEntry("dropped", At(2000, 1, 1, 0, 0, 0));
    LinesToHistory("H.Count=2\r\nH.0=H2005081014\r\nH.1=I0102x\r\n", loaded);
    EXPECT_EQ(EntriesOf(loaded), EntriesOf(history));
    // An empty text clears the history, so a record without history lines cannot leave old entries
    // behind.
    LinesToHistory("", loaded);
    EXPECT_EQ(loaded.EntryCount(), 0);
}

// ---- Through the exports ----

TEST_F(BlankRecordTextTest, ALiveBlankWritesWhatTheHostReportsAtThatMoment) {
    // The create reply carries the new blank's reference at 33; the same field is 0 when creation
    // fails.
    const pt_handle reference = CreateFromText(kFilledText).record.View().U32(33);
    TextBlank* b = TextBlankOf(reference);
    ASSERT_NE(b, nullptr);
    AnswerInt(HR_GET_ORDER_NUMBER, 555);
    host.On(HR_GET_ORDER_TIME, [this](pt_handle, const base::RecordView& r) {
        r.SetF64(9, At(2006, 1, 2, 3, 4, 5));
        return true;
    });
    // The stored text said order number 42, but a blank with a host handle asks the host while
    // saving, so the answers 555 and 2006 replace the loaded values.
    const Text text = b->SaveToText();
    EXPECT_NE(text.find("\r\n1=555\r\n2=20060102030405\r\n"), Text::npos) << text;
}

TEST_F(BlankRecordTextTest, TheHostStoresTheTextAndCreatesTheBlankFromIt) {
    const auto created = CreateFromText(kFilledText);
    ASSERT_TRUE(created.result);
    const pt_handle reference = created.record.View().U32(33);
    TextBlank* b = TextBlankOf(reference);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Status, 5);
    EXPECT_EQ(b->History->EntryCount(), 2);

    // Asked with too little room, the blank tells the length it needs.
    Message small(14 + 10);
    small.I32(9, 10);
    const auto tooSmall = host.Send(reference, PM_GET_BLANK_DATA, small);
    EXPECT_FALSE(tooSmall.result);
    const std::int32_t needed = tooSmall.record.View().I32(9);
    ASSERT_GT(needed, 10);

    // The host answers nothing, so the live blank writes order number -1 and the time now
    // (which the frozen clock makes the stored order time again).
    Message data(13 + std::size_t(needed));
    data.I32(9, needed);
    const auto reply = host.Send(reference, PM_GET_BLANK_DATA, data);
    ASSERT_TRUE(reply.result);
    ASSERT_EQ(reply.record.View().I32(9), needed);
    const auto bytes = reply.record.View().Bytes(13, std::size_t(needed));
    Text expected = kFilledText;
    expected.replace(expected.find("1=42"), 4, "1=-1");
    EXPECT_EQ(Text(bytes.begin(), bytes.end()), expected);
}

// The exception from the history must not cross the export. It becomes RC_CREATE_FAILED with a
// reference of 0, and the object manager must be empty afterwards, so no half-loaded blank stays
// registered.
TEST_F(BlankRecordTextTest, AnImpossibleHourLineRejectsTheStoredBlank) {
    const auto reply = CreateFromText("1=5\r\nH.Count=1\r\nH.0=H2005023110\r\n");
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_CREATE_FAILED);
    EXPECT_EQ(reply.record.View().U32(33), 0u);
    EXPECT_EQ(plugin::GetObjectManager()->Count(), 0u);
}

}  // namespace
}  // namespace pt::blank::testing
