// The service blank's record text: the keys it adds after the base lines, when each is
// written, how each is read back and what a text the blank did not write turns into; and
// the stored data as the host moves it (PM_GET_BLANK_DATA, PM_CREATE_BLANK).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

using Lines = std::vector<std::string>;

// Each helper builds or reads one blank. Loaded parses into a new view-only blank, so what a test
// then finds there comes from the text or is a default. ServicePart cuts off the base text, so the
// expected strings hold service keys alone.
class ServiceRecordTextTest : public ServiceTest {
protected:
    // A view-only blank: no host blank, no tariff key, no call; it answers from its fields.
    static std::unique_ptr<tServiceMTF> ViewOnlyBlank() {
        // Create hands back the base type. The pointer is released and wrapped again as
        // tServiceMTF so that ownership passes on without a copy; the cast is unchecked and relies
        // on ServiceMTFClass making that type.
        std::unique_ptr<plugin::tPluginBlank> made = ServiceMTFClass().Create(0, 0, -1, -1);
        return std::unique_ptr<tServiceMTF>(static_cast<tServiceMTF*>(made.release()));
    }
    // A view-only blank with every service field set.
    static std::unique_ptr<tServiceMTF> FilledBlank() {
        auto b = ViewOnlyBlank();
        // The blanks around the notes are deliberate: writing trims them, so the text holds
        // "A1,B2". Reading does not trim this field.
        b->ServNotes = " A1,B2 ";
        b->InputZoneID = 5;
        b->InputZoneName = "ТВЕРЬ"_w1251;
        b->AccountCurrID = 2;
        b->AccountCurrName = "доллар"_w1251;
        b->Notes = "a\r\n\r\nb";
        b->InfoFieldValues->Add("Account_Status=АКТИВЕН"_w1251.data());
        // An empty entry between two filled ones. It counts towards F.Count=3 but gets no F.1
        // line, and must come back as an empty entry when read.
        b->InfoFieldValues->Add("");
        b->InfoFieldValues->Add("Balance=1,00");
        b->NumLKB = 3;
        b->DestPhones = "5551,5552";
        b->LocalPhone = "1234";
        b->TalkDuration = 65;
        // The history entry adds nothing to the service part; kFilledServicePart has no line for
        // it.
        b->History->AddEntry("Создан оператором 42"_w1251.data(), kNow);
        return b;
    }
    // The lines after the base text, which must come first unchanged.
    static std::string ServicePart(tServiceMTF& blank) {
        // The qualified call bypasses the override and yields the base lines alone, from the same
        // blank whose whole text is taken next.
        const std::string base = blank.tRMTBlank::SaveToText();
        const std::string text = blank.SaveToText();
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. The run therefore goes on after a mismatch, and the size check below keeps substr
        // from throwing when the text is shorter than the base.
        EXPECT_EQ(text.substr(0, base.size()), base);
        return text.size() >= base.size() ? text.substr(base.size()) : text;
    }
    static std::unique_ptr<tServiceMTF> Loaded(const std::string& text) {
        auto b = ViewOnlyBlank();
        b->LoadFromText(text);
        return b;
    }
    // Copies the texts, so the result stays valid after the blank that owns the list is gone, as
    // when a test passes in the list of a temporary blank.
    static Lines EntriesOf(const base::StringList& list) {
        Lines entries;
        for (const auto& item : list.Items()) entries.push_back(item.text);
        return entries;
    }
    // PM_GET_BLANK_DATA with `room` bytes at 13.
    Reply GetBlankData(pt_handle ref, std::int32_t room) {
        // The room is an I32 at 9 to 12 and the data area starts at 13. At least one byte of area
        // is kept, so a room of 0 makes a 14-byte message with one byte to check for stray writes.
        Message m(13 + std::size_t(room > 0 ? room : 1));
        m.I32(9, room);
        return Send(ref, PM_GET_BLANK_DATA, m);
    }
};

// The order of the keys is part of what is checked. Counts include empty lines while the numbered
// lines skip them: three memo lines give 17.Count=3 with 17.0 and 17.2 only. In an F line the
// first equals sign ends the key and the rest belongs to the entry.
const std::string kFilledServicePart = std::string("ServNotes=A1,B2\r\n") + "InputZoneID=5\r\n" +
                                       "InputZoneName=" + "ТВЕРЬ"_w1251.data() + "\r\n" + "AccountCurrID=2\r\n" +
                                       "AccountCurrName=" + "доллар"_w1251.data() + "\r\n" +
                                       "17.Count=3\r\n17.0=a\r\n17.2=b\r\n" +
                                       "F.Count=3\r\nF.0=Account_Status=" + "АКТИВЕН"_w1251.data() + "\r\n" +
                                       "F.2=Balance=1,00\r\n" + "numLKB=3\r\n" + "destPhones=5551,5552\r\n" +
                                       "localPhone=1234\r\n" + "ActualDur=65\r\n";

// ---- Writing ----

TEST_F(ServiceRecordTextTest, ServiceKeysFollowTheBaseLinesInOrderWithoutEmptyLines) {
    EXPECT_EQ(ServicePart(*FilledBlank()), kFilledServicePart);
}

TEST_F(ServiceRecordTextTest, AFreshBlankWritesOnlyTheKeysThatAreAlwaysPresent) {
    const pt_handle ref = CreateBlank();
    // Numbers are written even when unset, as -1 for the ids and numLKB and 0 for the duration;
    // empty strings and lists leave no key at all. A blank created through the host and a
    // view-only one agree on this.
    EXPECT_EQ(ServicePart(*BlankOf(ref)), "InputZoneID=-1\r\nAccountCurrID=-1\r\nnumLKB=-1\r\nActualDur=0\r\n");
    EXPECT_EQ(ServicePart(*ViewOnlyBlank()), "InputZoneID=-1\r\nAccountCurrID=-1\r\nnumLKB=-1\r\nActualDur=0\r\n");
}

TEST_F(ServiceRecordTextTest, TheZoneNameIsWrittenOnlyWhenTheBlankAlreadyHadOneTheCurrencyNameAlways) {
    // The test never sets InputZoneID on the blank; the 5 expected below comes from this fixture
    // value, so it is set before the blank is made.
    input_zone = 5;
    tServiceMTF* blank = BlankOf(CreateBlank());
    // Only the id is set. AccountCurrName stays empty, yet its line is expected, so writing must
    // look the name up by the id 2.
    blank->AccountCurrID = 2;
    // The zone list could name zone 5, but the blank had no name for it yet.
    EXPECT_EQ(ServicePart(*blank), std::string("InputZoneID=5\r\nAccountCurrID=2\r\nAccountCurrName=") +
                                       "доллар"_w1251.data() + "\r\nnumLKB=-1\r\nActualDur=0\r\n");
    // A stale stored name is replaced by the list's name as it is written.
    blank->InputZoneName = "old";
    EXPECT_EQ(ServicePart(*blank), std::string("InputZoneID=5\r\nInputZoneName=") + "ТВЕРЬ"_w1251.data() +
                                       "\r\nAccountCurrID=2\r\nAccountCurrName=" + "доллар"_w1251.data() +
                                       "\r\nnumLKB=-1\r\nActualDur=0\r\n");
    // Saving is not read-only: the name found in the list also replaces the blank's own field.
    EXPECT_EQ(blank->InputZoneName, "ТВЕРЬ"_w1251);
}

TEST_F(ServiceRecordTextTest, MemoIsWrittenAsCountAndNonEmptyLinesAndReadBackLineByLine) {
    struct Case {
        // The written part is only what stands between the AccountCurrID and numLKB lines; an
        // empty one means that not even 17.Count appears.
        std::string name;
        std::string notes;
        std::string written;  // the memo's lines in the text
        std::string read;     // Notes after reading them back
    };
    // Reading ends every line with CR LF, so "a\r\nb" comes back as "a\r\nb\r\n". A final line
    // break ends the last line and starts no new one: "\r\nx\r\n\r\n" is three lines, of which
    // only 17.1 has text. A memo of nothing but whitespace is not written, so it reads back empty.
    const std::vector<Case> cases = {
        {"two lines", "a\r\nb", "17.Count=2\r\n17.0=a\r\n17.1=b\r\n", "a\r\nb\r\n"},
        {"empty middle line", "a\r\n\r\nb", "17.Count=3\r\n17.0=a\r\n17.2=b\r\n", "a\r\n\r\nb\r\n"},
        {"empty first and last lines", "\r\nx\r\n\r\n", "17.Count=3\r\n17.1=x\r\n", "\r\nx\r\n\r\n"},
        {"lone CR and LF end lines", "a\rb\nc", "17.Count=3\r\n17.0=a\r\n17.1=b\r\n17.2=c\r\n", "a\r\nb\r\nc\r\n"},
        {"lines are not trimmed", " x \t", "17.Count=1\r\n17.0= x \t\r\n", " x \t\r\n"},
        {"equals signs stay in the line", "a=b=c", "17.Count=1\r\n17.0=a=b=c\r\n", "a=b=c\r\n"},
        {"blanks only", "  \r\n\t \r\n", "", ""},
        {"no memo", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = ViewOnlyBlank();
        b->Notes = c.notes;
        EXPECT_EQ(ServicePart(*b), "InputZoneID=-1\r\nAccountCurrID=-1\r\n" + c.written + "numLKB=-1\r\nActualDur=0\r\n");
        EXPECT_EQ(Loaded(b->SaveToText())->Notes, c.read);
    }
}

TEST_F(ServiceRecordTextTest, LineBreaksInsideValuesBecomeBlanksAndForgeNoKeys) {
    auto b = ViewOnlyBlank();
    // CR and LF are replaced one by one, so the CR LF pair leaves two blanks in the text, while
    // the lone LF and lone CR below leave one each.
    b->ServNotes = "A1\r\nnumLKB=99";
    b->LocalPhone = "12\n34";
    b->InfoFieldValues->Add("Name=x\rActualDur=77");
    const std::string text = b->SaveToText();
    EXPECT_NE(text.find("ServNotes=A1  numLKB=99\r\n"), std::string::npos);
    EXPECT_NE(text.find("localPhone=12 34\r\n"), std::string::npos);
    EXPECT_NE(text.find("F.0=Name=x ActualDur=77\r\n"), std::string::npos);

    const auto loaded = Loaded(text);
    // The defaults show that the numLKB=99 and ActualDur=77 inside the values stayed part of their
    // own lines and were not taken for keys.
    EXPECT_EQ(loaded->NumLKB, -1);
    EXPECT_EQ(loaded->TalkDuration, 0);
    EXPECT_EQ(loaded->ServNotes, "A1  numLKB=99");
    EXPECT_EQ(EntriesOf(*loaded->InfoFieldValues), Lines{"Name=x ActualDur=77"});
}

// ---- Reading ----

TEST_F(ServiceRecordTextTest, ReadingRestoresEveryServiceField) {
    // The target is already filled, so the load must replace its lists: three panel entries are
    // expected afterwards, not six.
    auto b = FilledBlank();
    // The panel's HTML is not among the service keys. A load must still empty it, or the panel
    // would keep showing what was built before.
    b->InfoPanelHtml = "<html>old</html>";
    b->LoadFromText(FilledBlank()->SaveToText());
    EXPECT_EQ(b->ServNotes, "A1,B2");
    EXPECT_EQ(b->InputZoneID, 5);
    EXPECT_EQ(b->InputZoneName, "ТВЕРЬ"_w1251);
    EXPECT_EQ(b->AccountCurrID, 2);
    EXPECT_EQ(b->AccountCurrName, "доллар"_w1251);
    // The last line gains a CR LF, as reading ends every memo line with one.
    EXPECT_EQ(b->Notes, "a\r\n\r\nb\r\n");
    EXPECT_EQ(EntriesOf(*b->InfoFieldValues), (Lines{std::string("Account_Status=АКТИВЕН"_w1251), "", "Balance=1,00"}));
    EXPECT_EQ(b->NumLKB, 3);
    EXPECT_EQ(b->DestPhones, "5551,5552");
    EXPECT_EQ(b->LocalPhone, "1234");
    EXPECT_EQ(b->GetTalkDuration(), 65);
    EXPECT_EQ(b->InfoPanelHtml, "");
}

TEST_F(ServiceRecordTextTest, SavedLoadedAndSavedAgainGivesTheSameText) {
    // The memo gains a final CR LF on loading, but that adds no line: it is still three lines with
    // the same numbers, which is why the second text can equal the first.
    const std::string first = FilledBlank()->SaveToText();
    const std::string second = Loaded(first)->SaveToText();
    EXPECT_EQ(second, first);
    EXPECT_EQ(Loaded(second)->SaveToText(), first);
}

TEST_F(ServiceRecordTextTest, ATextWithoutServiceKeysResetsEveryFieldToItsDefault) {
    auto b = FilledBlank();
    // Neither name is a service key. Starting from a filled blank shows that a missing key resets
    // its field and does not leave the old value.
    b->LoadFromText("0=1\r\n1=2\r\n");
    EXPECT_EQ(b->ServNotes, "");
    EXPECT_EQ(b->InputZoneID, -1);
    EXPECT_EQ(b->InputZoneName, "");
    EXPECT_EQ(b->AccountCurrID, -1);
    EXPECT_EQ(b->AccountCurrName, "");
    EXPECT_EQ(b->Notes, "");
    EXPECT_TRUE(b->InfoFieldValues->Empty());
    EXPECT_EQ(b->NumLKB, -1);
    EXPECT_EQ(b->DestPhones, "");
    EXPECT_EQ(b->LocalPhone, "");
    EXPECT_EQ(b->GetTalkDuration(), 0);
}

TEST_F(ServiceRecordTextTest, NumbersThatDoNotParseTakeTheirDefaults) {
    struct Case {
        std::string value;
        bool parses;
        std::int32_t number;
    };
    // The whole value must be a decimal number that fits 32 bits, with an optional sign.
    // 2147483647 is the largest accepted; 2147483648 is not clamped but counts as unreadable, as
    // do blanks on either side, an exponent, a hex form and trailing letters.
    const std::vector<Case> cases = {
        {"-5", true, -5},         {"+7", true, 7},          {"0", true, 0},          {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"abc", false, 0},        {" 7", false, 0},        {"7 ", false, 0},
        {"1e3", false, 0},        {"12a", false, 0},        {"$1F", false, 0},       {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value \"" + c.value + "\"");
        const auto b = Loaded("InputZoneID=" + c.value + "\r\nAccountCurrID=" + c.value + "\r\nnumLKB=" + c.value +
                              "\r\nActualDur=" + c.value + "\r\n");
        // A separate flag is needed because 0 is a valid number: a readable "0" gives 0 in every
        // field, while an unreadable value gives -1 in the first three and 0 only in the duration.
        EXPECT_EQ(b->InputZoneID, c.parses ? c.number : -1);
        EXPECT_EQ(b->AccountCurrID, c.parses ? c.number : -1);
        EXPECT_EQ(b->NumLKB, c.parses ? c.number : -1);
        EXPECT_EQ(b->GetTalkDuration(), c.parses ? c.number : 0);
    }
}

TEST_F(ServiceRecordTextTest, NamesMatchInAnyCaseAndOnlyTheCurrencyNameIsTrimmed) {
    // The padding tells the fields apart: notes and zone name keep theirs, the currency name loses
    // it. The second ServNotes line, spelled differently in case, is a duplicate and is ignored.
    const auto b = Loaded(std::string("servnotes= A1 \r\nINPUTZONENAME= ") + "Тверь"_w1251.data() +
                          " \r\naccountcurrname= " + "рубль"_w1251.data() + " \r\nNUMLKB=4\r\nLocalphone=77\r\n" +
                          "ServNotes=second\r\n");
    EXPECT_EQ(b->ServNotes, " A1 ") << "the first line of a name counts";
    EXPECT_EQ(b->InputZoneName, std::string(" ") + "Тверь"_w1251.data() + " ");
    EXPECT_EQ(b->AccountCurrName, "рубль"_w1251);
    EXPECT_EQ(b->NumLKB, 4);
    EXPECT_EQ(b->LocalPhone, "77");
}

TEST_F(ServiceRecordTextTest, MemoLinesAreReadUpToTheCountWithMissingOnesEmpty) {
    struct Case {
        std::string name;
        std::string text;
        std::string notes;
    };
    const std::vector<Case> cases = {
        {"count beyond the lines present", "17.Count=4\r\n17.0=a\r\n17.2=b\r\n", "a\r\n\r\nb\r\n\r\n"},
        {"lines beyond the count", "17.Count=1\r\n17.0=a\r\n17.1=b\r\n", "a\r\n"},
        {"lines out of order", "17.Count=2\r\n17.1=b\r\n17.0=a\r\n", "a\r\nb\r\n"},
        {"a padded number is no line", "17.Count=2\r\n17.00=a\r\n17.1=b\r\n", "\r\nb\r\n"},
        {"names in any case", "17.COUNT=1\r\n17.0=a\r\n", "a\r\n"},
        {"count not a number", "17.Count=two\r\n17.0=a\r\n", ""},
        {"count zero", "17.Count=0\r\n17.0=a\r\n", ""},
        {"count negative", "17.Count=-2\r\n17.0=a\r\n", ""},
        {"no count", "17.0=a\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Loaded(c.text)->Notes, c.notes);
    }
}

TEST_F(ServiceRecordTextTest, PanelValuesAreReadInOrderWithTheirEqualsSignsAndMissingOnesEmpty) {
    auto b = FilledBlank();
    // The lines are out of order, F.3 is missing and F.4 lies beyond the count. Entries 0 to 3 are
    // expected in number order, with F.3 empty, F.4 dropped and the final equals sign of "Name="
    // kept.
    b->LoadFromText(std::string("F.Count=4\r\nF.2=Balance=1,00\r\nF.0=Account_Status=") + "АКТИВЕН"_w1251.data() +
                    "\r\nF.1=Name=\r\nF.4=beyond=count\r\n");
    EXPECT_EQ(EntriesOf(*b->InfoFieldValues),
              (Lines{std::string("Account_Status=АКТИВЕН"_w1251), "Name=", "Balance=1,00", ""}));
    // An unreadable count gives an empty list; the four entries from the load before must not
    // survive it.
    b->LoadFromText("F.Count=x\r\nF.0=a=1\r\n");
    EXPECT_TRUE(b->InfoFieldValues->Empty());
}

// A count or a line number is only what the text claims: the lines present are kept, and
// the missing lines filled in never outnumber the bytes of the text.
TEST_F(ServiceRecordTextTest, HugeCountsAndLineNumbersCostNoMoreThanTheText) {
    // The highest number that the largest count allows, so the line is within the count and must
    // be kept although filling the gap in full would take gigabytes.
    const std::string memo = "17.Count=2147483647\r\n17.0=a\r\n17.2147483646=z\r\n";
    const auto notes = Loaded(memo)->Notes;
    EXPECT_EQ(notes.substr(0, 5), "a\r\n\r\n");
    EXPECT_NE(notes.find("z\r\n"), std::string::npos);
    // Each filled line costs two bytes, CR and LF. With no more filled lines than bytes of text
    // that makes twice the text's size, and the lines really present fit in the third share.
    EXPECT_LE(notes.size(), 3 * memo.size());

    const std::string values = "F.Count=2147483647\r\nF.0=A=1\r\nF.2000000000=B=2\r\n";
    const Lines entries = EntriesOf(*Loaded(values)->InfoFieldValues);
    ASSERT_GE(entries.size(), 2u);
    // The two entries present, plus at most one filled entry for each byte of the text.
    EXPECT_LE(entries.size(), values.size() + 2);
    EXPECT_EQ(entries.front(), "A=1");
    // Only its presence is checked, not its place: with the gap cut short, the entry cannot stand
    // at 2000000000.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "B=2"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), ""), std::ptrdiff_t(entries.size() - 2));

    // A plain count with nothing behind it.
    EXPECT_LE(Loaded("17.Count=2147483647\r\n")->Notes.size(), 2 * std::string("17.Count=2147483647\r\n").size());
}

// ---- The stored data through the exports ----

TEST_F(ServiceRecordTextTest, TheHostGetsTheTextOnlyWhenItFitsAndAlwaysItsLength) {
    const pt_handle ref = CreateBlank();
    BlankOf(ref)->Notes = "memo";
    const std::string text = BlankOf(ref)->SaveToText();
    const auto length = std::int32_t(text.size());

    const Reply exact = GetBlankData(ref, length);
    EXPECT_TRUE(exact.result);
    EXPECT_EQ(exact.code, RC_OK);
    // The field at 9 works both ways: the host puts its room there and gets back the length of the
    // text.
    EXPECT_EQ(exact.record.View().I32(9), length);
    const auto bytes = exact.record.View().Bytes(13, std::size_t(length));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);

    // One byte too few, a single byte and none: a text that does not fit is never copied in part.
    for (const std::int32_t room : {length - 1, 1, 0}) {
        SCOPED_TRACE(room);
        const Reply short_room = GetBlankData(ref, room);
        EXPECT_FALSE(short_room.result);
        // Lack of room is told by the false result and the length alone; the code stays RC_OK.
        EXPECT_EQ(short_room.code, RC_OK);
        EXPECT_EQ(short_room.record.View().I32(9), length);
        const auto area = short_room.record.View().Bytes(13, short_room.record.Length() - 13);
        EXPECT_EQ(std::count(area.begin(), area.end(), 0), std::ptrdiff_t(area.size())) << "nothing is copied";
    }
}

TEST_F(ServiceRecordTextTest, ABlankCreatedFromStoredDataCarriesItsServiceFields) {
    // Taking the blank into work keeps only the notes the catalogue offers.
    tariff.catalogue = {{1000, "A1", "first"}, {1000, "B2", "second"}};
    const std::string stored = FilledBlank()->SaveToText();
    const pt_handle ref = CreateBlank(stored);
    tServiceMTF* blank = BlankOf(ref);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->ServNotes, "A1,B2");
    EXPECT_EQ(blank->Notes, "a\r\n\r\nb\r\n");
    EXPECT_EQ(blank->NumLKB, 3);
    EXPECT_EQ(blank->DestPhones, "5551,5552");
    EXPECT_EQ(blank->LocalPhone, "1234");
    EXPECT_EQ(blank->GetTalkDuration(), 65);

    // Saving through the host checks that the fields read at creation also find their way out
    // again.
    const std::string saved = SavedText(ref);
    for (const std::string_view line : {"ServNotes=A1,B2\r\n", "17.Count=3\r\n17.0=a\r\n17.2=b\r\n", "numLKB=3\r\n",
                                        "destPhones=5551,5552\r\n", "localPhone=1234\r\n", "ActualDur=65\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST_F(ServiceRecordTextTest, SaveDataNeverWritesPastTheRoomAndLeavesTheResultCodeAlone) {
    auto b = FilledBlank();
    const std::string text = b->SaveToText();

    // An arbitrary starting value that neither call may change.
    std::int32_t code = 77;
    // The length goes in as the room claimed and comes out as the text's length, even when nothing
    // is written, so it is set again before each call.
    std::int32_t length = 100000;
    EXPECT_FALSE(b->SaveData({}, length, &code)) << "no buffer";
    EXPECT_EQ(length, std::int32_t(text.size()));
    EXPECT_EQ(code, 77);

    // The caller claims more room than its buffer has: the buffer wins.
    std::vector<std::uint8_t> small(10, 0xEE);
    length = 100000;
    // The span covers four of the ten bytes while the length claims 100000. All ten must keep
    // their fill: the six behind the span show an overrun, the four inside it a partial copy.
    EXPECT_FALSE(b->SaveData(std::span<std::uint8_t>(small.data(), 4), length, &code));
    EXPECT_EQ(length, std::int32_t(text.size()));
    EXPECT_EQ(small, std::vector<std::uint8_t>(10, 0xEE));

    std::vector<std::uint8_t> room(text.size() + 3, 0xEE);
    length = std::int32_t(room.size());
    EXPECT_TRUE(b->SaveData(room, length, &code));
    EXPECT_EQ(length, std::int32_t(text.size()));
    EXPECT_EQ(std::string(room.begin(), room.begin() + length), text);
    EXPECT_EQ(room.back(), 0xEE) << "no terminator";
    EXPECT_EQ(code, 77);
}

TEST_F(ServiceRecordTextTest, LoadDataReadsOnlyBytesThatAreGivenAndAlwaysSucceeds) {
    auto b = FilledBlank();
    std::int32_t code = 77;
    // Empty data skips the load altogether, unlike a text without service keys, which resets the
    // fields.
    EXPECT_TRUE(b->LoadData({}, &code));
    EXPECT_EQ(b->NumLKB, 3) << "nothing to read leaves the blank as it was";
    EXPECT_EQ(code, 77);

    // Only two keys are given, so the load also resets the rest: ServNotes ends up empty instead
    // of keeping its old value.
    const std::string text = "numLKB=8\r\nlocalPhone=99\r\n";
    EXPECT_TRUE(b->LoadData(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &code));
    EXPECT_EQ(b->NumLKB, 8);
    EXPECT_EQ(b->LocalPhone, "99");
    EXPECT_EQ(b->ServNotes, "");
    EXPECT_EQ(code, 77);
}

}  // namespace
}  // namespace pt::service::testing
