// Named-field values of a blank, the macro help and the default template, directly and
// through PM_EXPAND_MACRO and PM_GET_MACRO_HELP.
#include "src/blank/blank_macros.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/blank/macro_value.h"
#include "tests/blank/text_blank_kind.h"

namespace pt::blank::testing {
namespace {

using Text = std::string;
// Marks bytes that no one has written yet, so a stray write into a value area shows up in a
// comparison.
constexpr std::uint8_t kFill = 0xEE;

// A value area as the host gives one: `room` in the Size field, the rest filled.
struct ValueArea {
    // The area is a three-byte header, with the kind in byte 0 and the 16-bit Size after it,
    // followed by `room` bytes of data. `bytes` has to stay declared before `view`, because
    // members are initialised in that order and the view is built on the vector's storage.
    explicit ValueArea(std::uint16_t room = 64) : bytes(3 + std::size_t(room), kFill), view(bytes.data(), bytes.size()) {
        view.SetU16(tMacroValue::kSizeOffset, room);
    }
    std::uint8_t Kind() const { return bytes[0]; }
    // The field has two meanings: before an expansion it tells the room for data, and afterwards
    // the number of bytes written.
    std::uint16_t Size() const { return view.U16(tMacroValue::kSizeOffset); }
    // Takes as many bytes as the Size field says, so it relies on the expansion never storing a
    // length greater than the room.
    Text Data() const { return Text(bytes.begin() + 3, bytes.begin() + 3 + Size()); }
    // Compares every byte with a newly built area of the same room, so a changed kind, Size or
    // data byte is noticed.
    bool Untouched(std::uint16_t room) const { return ValueArea(room).bytes == bytes; }

    std::vector<std::uint8_t> bytes;
    base::RecordView view;
};

// Lays the number out lowest byte first, as the value area holds it: 3725 is 0x0E8D and becomes 8D
// 0E 00 00. The shift works on the unsigned form, so negative numbers give their two's complement
// bytes.
Text Int32Bytes(std::int32_t v) {
    Text out(4, '\0');
    for (int i = 0; i < 4; ++i) out[std::size_t(i)] = char(std::uint32_t(v) >> (8 * i));
    return out;
}
// Writes the number through the same RecordView type that carries the value, so the expected bytes
// have the record's own layout.
Text DoubleBytes(double v) {
    ValueArea area(8);
    area.view.SetF64(3, v);
    return Text(area.bytes.begin() + 3, area.bytes.end());
}

class BlankMacrosTest : public TextBlankTest {
protected:
    // The base SetUp has to run first. The fields are then set to distinct values, so a macro that
    // reads the wrong field gives a visibly wrong result; CloseTime is left as the blank was made,
    // and -1 marks an unknown last operator.
    void SetUp() override {
        TextBlankTest::SetUp();
        blank = MakeTextBlank();
        blank->OrderNumber = 42;
        blank->OrderTime = At(2005, 8, 10, 14, 30, 0);
        blank->ProcTime = At(2005, 8, 11, 9, 5, 0);
        blank->Status = 2;
        blank->FirstOperator = 11;
        blank->LastOperator = -1;
        blank->OrderDuration = 3725;
    }
    // Writes into the fixture's one area, so a second call within a test sees what the first left
    // there. Tests that check Untouched depend on no earlier call having stored a value.
    Text Expand(const Text& name, const Text& format = "") { return blank->ExpandMacro(0, name, &area.view, format); }

    std::unique_ptr<TextBlank> blank;
    ValueArea area;
};

// One name on the blank of the fixture (changed by `setup`) and its text and value.
struct MacroCase {
    const char* what;
    Text name;
    Text format;
    // Runs after the fixture's SetUp and just before the expansion; a null function leaves the
    // blank as SetUp made it.
    std::function<void(TextBlank&)> setup;
    Text text;
    // In these cases 1 goes with text, 2 with a 32-bit integer and 5 with a double.
    std::uint8_t kind;
    Text data;
};

// Each parameter runs as a test of its own with a new blank and area, so a change made by one
// `setup` does not reach the next case.
class BlankMacroNames : public BlankMacrosTest, public ::testing::WithParamInterface<MacroCase> {};

// Checks the returned text and the typed value separately, because the format shapes only the
// text.
TEST_P(BlankMacroNames, GiveTheirTextAndTypedValue) {
    const MacroCase& c = GetParam();
    if (c.setup) c.setup(*blank);
    EXPECT_EQ(Expand(c.name, c.format), c.text);
    EXPECT_EQ(area.Kind(), c.kind);
    EXPECT_EQ(area.Data(), c.data);
}

const Text kServiceName(Text("Служебный"_w1251));
const double kOrderTime = base::EncodeDateTime({2005, 8, 10, 14, 30, 0, 0});
// Has seconds and milliseconds that the default pattern does not show, so the NOW case proves that
// the value keeps the full time while the text stops at 14:30.
const double kNowTime = base::EncodeDateTime({2005, 8, 10, 14, 30, 27, 500});

// Names match in any letter case. ZAKDUR offers four arguments: number 0 is the total, 1 to 3 are
// hours, minutes and seconds, so 3725 gives 1, 02 and 05. A value that is not set comes back as
// empty text of kind 1, even for names that otherwise give a number or a time; zero counts as set,
// so an operator 0 prints "0". STATUS takes no notice of its format: "%d" on a text raises nothing
// there, while PAYMTYPE puts its text through the format but stores it bare.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlankMacroNames,
    ::testing::Values(
        MacroCase{"norder lower case", "norder", "", nullptr, "42", 2, Int32Bytes(42)},
        MacroCase{"norder width", "NORDER", "%5d", nullptr, "   42", 2, Int32Bytes(42)},
        MacroCase{"paymtype", "PaymType", "", nullptr, kServiceName, 1, kServiceName},
        MacroCase{"paymtype value unformatted", "PAYMTYPE", "[%s]", nullptr, "[" + kServiceName + "]", 1,
                  kServiceName},
        MacroCase{"now", "NOW", "", nullptr, "10.08.2005 14:30", 5, DoubleBytes(kNowTime)},
        MacroCase{"ordertime pattern", "ORDERTIME", "DD.MM.YYYY", nullptr, "10.08.2005", 5, DoubleBytes(kOrderTime)},
        MacroCase{"ordertime long month", "ordertime", "D MMMM YYYY \"at\" HH:NN", nullptr,
                  "10 " + Text("Август"_w1251) + " 2005 at 14:30", 5, DoubleBytes(kOrderTime)},
        MacroCase{"proctime default", "PROCTIME", "", nullptr, "11.08.2005 09:05", 5,
                  DoubleBytes(base::EncodeDateTime({2005, 8, 11, 9, 5, 0, 0}))},
        MacroCase{"closetime open", "CLOSETIME", "", nullptr, "", 1, ""},
        MacroCase{"closetime negative", "CLOSETIME", "", [](TextBlank& b) { b.CloseTime = -5; }, "", 1, ""},
        MacroCase{"zakdur hours minutes seconds", "ZAKDUR", "%1:d:%2:.2d:%3:.2d", nullptr, "1:02:05", 2,
                  Int32Bytes(3725)},
        MacroCase{"zakdur default", "ZAKDUR", "", nullptr, "3725", 2, Int32Bytes(3725)},
        MacroCase{"zakdur zero", "ZAKDUR", "%1:d:%2:.2d:%3:.2d", [](TextBlank& b) { b.OrderDuration = 0; },
                  "0:00:00", 2, Int32Bytes(0)},
        MacroCase{"zakdur none", "ZAKDUR", "", [](TextBlank& b) { b.OrderDuration = -1; }, "", 1, ""},
        MacroCase{"status archived", "STATUS", "%d", [](TextBlank& b) { b.Status = 5; },
                  Text("Архивирован"_w1251), 1, Text("Архивирован"_w1251)},
        MacroCase{"status annulled", "STATUS", "", [](TextBlank& b) { b.Status = 6; },
                  Text("Аннулирован"_w1251), 1, Text("Аннулирован"_w1251)},
        MacroCase{"status deferred", "STATUS", "", [](TextBlank& b) { b.Status = 1; }, Text("Отложен"_w1251), 1,
                  Text("Отложен"_w1251)},
        MacroCase{"status in service", "STATUS", "", nullptr, Text("На обслуживании"_w1251), 1,
                  Text("На обслуживании"_w1251)},
        MacroCase{"status other", "STATUS", "", [](TextBlank& b) { b.Status = 3; }, "", 1, ""},
        MacroCase{"curoper unknown", "CUROPER", "", nullptr, "", 1, ""},
        MacroCase{"firstoper", "FIRSTOPER", "%.3d", nullptr, "011", 2, Int32Bytes(11)},
        MacroCase{"firstoper zero", "FirstOper", "", [](TextBlank& b) { b.FirstOperator = 0; }, "0", 2,
                  Int32Bytes(0)},
        MacroCase{"lastoper unknown", "LASTOPER", "", nullptr, "", 1, ""}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique, so the descriptions must still differ once their blanks are replaced.
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The operator number is not a field of the blank but comes from the host's answer. Without an
// answer the same macro gives empty text, as the "curoper unknown" case shows.
TEST_F(BlankMacrosTest, CurrentOperatorIsAskedOfTheHost) {
    AnswerHostValue(HR_HOST_VALUE_OPERATOR_ID, 33);
    EXPECT_EQ(Expand("CUROPER", "ID %d"), "ID 33");
    EXPECT_EQ(area.Kind(), 2);
    EXPECT_EQ(area.Data(), Int32Bytes(33));
}

// An unknown name differs from an unset value: it writes nothing, not even an empty text. Names
// are matched whole and untrimmed, so "ZAK" and " NORDER" both fail.
TEST_F(BlankMacrosTest, UnknownNamesAndTheHistoryLeaveTheValueUntouched) {
    for (const Text& name : std::vector<Text>{"", "NORDERX", "ZAK", "HISTORYY", " NORDER", Text("ЗАКАЗ"_w1251), Text(33, 'N')}) {
        EXPECT_EQ(Expand(name, "%d"), "") << name;
        EXPECT_TRUE(area.Untouched(64)) << name;
    }
    // HISTORY does return text, but it stores no typed value and does not use the format: "%d"
    // would raise if it were tried on a text.
    blank->History->AddEntry("x", At(2005, 8, 10, 14, 0, 0));
    EXPECT_EQ(Expand("history", "%d"), Text("10 Август 2005\r\n  14:00:00 x\r\n"_w1251));
    EXPECT_TRUE(area.Untouched(64));
}

// Entries are added out of order and come out by time, so 9:00:01 precedes 23:59:59 under one date
// line. Midnight starts a new day and a new date line. There the empty text sorts before the other
// entry of the same second, and its line keeps the blank after the time.
TEST_F(BlankMacrosTest, HistoryShowsADateLineForEachNewDay) {
    EXPECT_EQ(Expand("HISTORY"), "");
    blank->History->AddEntry("Создан"_w1251, At(2005, 8, 10, 23, 59, 59));
    blank->History->AddEntry("b|c", At(2005, 8, 10, 9, 0, 1));
    blank->History->AddEntry("Архивирован"_w1251, At(2005, 8, 11, 0, 0, 0));
    blank->History->AddEntry("", At(2005, 8, 11, 0, 0, 0));
    EXPECT_EQ(Expand("HISTORY"), Text("10 Август 2005\r\n"
                                      "  09:00:01 b|c\r\n"
                                      "  23:59:59 Создан\r\n"
                                      "11 Август 2005\r\n"
                                      "  00:00:00 \r\n"
                                      "  00:00:00 Архивирован\r\n"_w1251));
}

// The formats fail in different ways: wrong type, an argument number past the end, too many
// arguments, a lone percent sign and an unknown letter. NORDER has only argument 0 and ZAKDUR 0 to
// 3, so "%1:d" and "%4:d" are each one too far. The untouched area shows that the text is
// formatted before the value is stored; the other order would leave a value behind a failed call.
TEST_F(BlankMacrosTest, AFormatThatDoesNotFitItsArgumentsRaisesAndWritesNothing) {
    for (const auto& [name, format] : std::vector<std::pair<Text, Text>>{
             {"NORDER", "%s"}, {"NORDER", "%1:d"}, {"ZAKDUR", "%4:d"}, {"PAYMTYPE", "%d"}, {"FIRSTOPER", "%"},
             {"ZAKDUR", "%d %d %d %d %d"}, {"NORDER", "%q"}}) {
        EXPECT_THROW(Expand(name, format), base::FormatError) << name << " " << format;
        EXPECT_TRUE(area.Untouched(64)) << name << " " << format;
    }
    // Unset values are not formatted, so their format is never tried.
    blank->OrderDuration = -1;
    EXPECT_EQ(Expand("ZAKDUR", "%s"), "");
}

// The value record is optional, for a name with a value as well as for one that is unset.
TEST_F(BlankMacrosTest, WithoutAValueRecordOnlyTheTextComesBack) {
    EXPECT_EQ(blank->ExpandMacro(0, "NORDER", nullptr, ""), "42");
    EXPECT_EQ(blank->ExpandMacro(0, "CLOSETIME", nullptr, ""), "");
}

// Only the stored value is cut, and the returned text stays whole. With room for 4 bytes the
// record gets the first four letters, one byte each in this code page, and Size says 4.
TEST_F(BlankMacrosTest, ValuesAreCutToTheRoomOfTheRecord) {
    ValueArea four(4);
    EXPECT_EQ(blank->ExpandMacro(0, "PAYMTYPE", &four.view, ""), kServiceName);
    EXPECT_EQ(four.Kind(), 1);
    EXPECT_EQ(four.Size(), 4);
    EXPECT_EQ(four.Data(), Text("Служ"_w1251));

    // A double is cut in the same way: two of its eight bytes are stored under kind 5, so a reader
    // has to check Size before using the number.
    ValueArea two(2);
    blank->ExpandMacro(0, "NOW", &two.view, "");
    EXPECT_EQ(two.Kind(), 5);
    EXPECT_EQ(two.Data(), DoubleBytes(kNowTime).substr(0, 2));
}

// Names are padded to 13 characters with the percent sign, so the descriptions line up, and no
// line break follows the last entry. ZAKDUR can be expanded but is not in the list.
TEST_F(BlankMacrosTest, HelpListsElevenPaddedNames) {
    EXPECT_EQ(tRMTBlank::GetMacroHelp(0), Text("%NORDER      Номер заказа\r\n"
                                               "%PAYMTYPE    Тип бланка\r\n"
                                               "%NOW         Текущие дата и время\r\n"
                                               "%ORDERTIME   Время создания бланка\r\n"
                                               "%PROCTIME    Заказанное время разговора\r\n"
                                               "%CLOSETIME   Время закрытия бланка\r\n"
                                               "%STATUS      Статус заказа\r\n"
                                               "%CUROPER     ID оператора, работающего с бланком\r\n"
                                               "%FIRSTOPER   ID оператора, создавшего бланк\r\n"
                                               "%LASTOPER    ID последнего оператора, работавшего с бланком\r\n"
                                               "%HISTORY     История исполнения заказа"_w1251));
}

TEST_F(BlankMacrosTest, DefaultTemplateKeepsItsInnerBlanks) {
    const Text expected = Text("  Заказ № {\\Norder   }  от {\\OrderTime,\"DD.MM.YYYY HH:NN\"}\r\n"
                               "\r\n"
                               "  История: \r\n"
                               "          {\\History                                      }"_w1251);
    EXPECT_EQ(blank->GetDefaultTemplate(), expected);
    // Ten blanks before the history field and 38 inside it.
    const std::size_t history = expected.find("{\\History");
    EXPECT_EQ(expected.substr(history - 10, 10), Text(10, ' '));
    // The offset 9 is the length of "{\History", so the comparison starts at the first blank
    // inside the field.
    EXPECT_EQ(expected.substr(history + 9), Text(38, ' ') + "}");
}

// ---- Through the exports ----

class BlankMacroExportsTest : public TextBlankTest {
protected:
    // PM_EXPAND_MACRO for `name` with a value area of `size` bytes at offset 66 whose Size
    // field says `room`.
    pt::testing::Reply ExpandThroughHost(pt_handle reference, const Text& name, std::int32_t size,
                                         std::uint16_t room) {
        // The value area is the tail of the message and starts at byte 66. A negative size adds no
        // bytes, while the size field still carries the negative number.
        Message m(66 + std::size_t(std::max(size, 0)));
        m.U32(9, reference).Chars(13, 33, name).I32(54, size).I32(58, 66).I32(62, 0);
        // Fills the area before the room is written, since the other order would wipe out the Size
        // field.
        for (std::size_t i = 66; i < m.Length(); ++i) m.U8(i, kFill);
        // The Size field takes bytes 67 and 68, so it fits only if the area has at least three
        // bytes.
        if (size >= 3) m.U16(67, room);
        // The message goes to target 0; the blank is named by the reference inside the record.
        return host.Send(0, PM_EXPAND_MACRO, m);
    }
};

TEST_F(BlankMacroExportsTest, TheHostGetsTheTypedValueOfALiveBlank) {
    const pt_handle reference = Create();
    AnswerInt(HR_GET_ORDER_NUMBER, 42);
    // An area of 16 bytes less the 3-byte header leaves room for 13. The integer then fills 4 of
    // them, starting at byte 69.
    auto reply = ExpandThroughHost(reference, "norder", 16, 13);
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().U8(66), 2);
    EXPECT_EQ(reply.record.View().U16(67), 4);
    EXPECT_EQ(reply.record.View().I32(69), 42);

    // The Size field claims more room than the area has: the area bounds the value.
    reply = ExpandThroughHost(reference, "PAYMTYPE", 7, 200);
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U16(67), 4);
    EXPECT_EQ(reply.record.View().ReadChars(69, 4), Text("Служ"_w1251));

    // An unset time: a text of no bytes. An unknown name: the area as it was.
    reply = ExpandThroughHost(reference, "CLOSETIME", 16, 13);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U8(66), 1);
    EXPECT_EQ(reply.record.View().U16(67), 0);
    reply = ExpandThroughHost(reference, "NOSUCHNAME", 16, 13);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U8(66), kFill);
    EXPECT_EQ(reply.record.View().U16(67), 13);
}

// An area of one or two bytes cannot hold kind and Size, so the message fails and leaves the area
// alone. With exactly three it succeeds: the kind is written and Size becomes 0, although the
// field claimed room for 10.
TEST_F(BlankMacroExportsTest, AValueAreaTooSmallForItsHeaderFailsTheMessage) {
    const pt_handle reference = Create();
    for (std::int32_t size : {1, 2}) {
        const auto reply = ExpandThroughHost(reference, "NORDER", size, 0);
        EXPECT_FALSE(reply.result) << size;
        EXPECT_EQ(reply.code, RC_NO_OBJECT) << size;
        EXPECT_EQ(reply.record.View().U8(66), kFill) << size;
    }
    // Three bytes hold the header and no data.
    const auto reply = ExpandThroughHost(reference, "NORDER", 3, 10);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U8(66), 2);
    EXPECT_EQ(reply.record.View().U16(67), 0);
}

// The help belongs to no blank, so none is created and the message goes to target 0.
TEST_F(BlankMacroExportsTest, TheHostGetsTheHelpWithoutABlank) {
    const Text help = tRMTBlank::GetMacroHelp(0);
    // More room than needed, so the length written back can be told apart from the capacity passed
    // in.
    const std::size_t capacity = help.size() + 10;
    Message m(21 + capacity + 1);
    m.I32(9, 0).I32(13, std::int32_t(capacity)).I32(17, 21);
    const auto reply = host.Send(0, PM_GET_MACRO_HELP, m);
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(13), std::int32_t(help.size()));
    // Reads one byte past the text and still gets the help alone, which shows that the text ends
    // there.
    EXPECT_EQ(reply.record.View().ReadChars(21, help.size() + 1), help);
}

}  // namespace
}  // namespace pt::blank::testing
