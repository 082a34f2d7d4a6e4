// What the host learns of the service blank without a blank (payment codes, macro help, the
// description of stored data) and the fixed answers a service blank gives to its messages.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/base/record_view.h"
#include "src/plugin/request_channel.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

// Written into the code slots before the request, so a slot that still holds it afterwards was not
// filled by the blank's class.
constexpr std::int32_t kUntouched = 0x7F7F7F7F;

// Each helper sizes a record, fills its input fields at their byte offsets and returns the reply,
// whose record holds the answer in the same bytes. Questions to the class go out with reference 0.
// GetProperty passes the blank's handle to Send, while ExpandMacro also sends with 0 and carries
// the handle inside the record at 9.
class ServiceClassTest : public ServiceTest {
protected:
    // PM_GET_PAYMENT_CODES with room for `capacity` codes and one more code's bytes behind it.
    Reply AskPaymentCodes(std::int32_t capacity) {
        // For capacity 2 this makes 13 + 4 * 3 = 25 bytes: slots at 13 and 17, and the guard slot
        // at 21.
        Message m(13 + 4 * std::size_t(capacity + 1));
        // The room is told in bytes, so 2 codes are 8. The answer overwrites this field with the
        // bytes needed.
        m.I32(9, capacity * 4);
        // The bound is inclusive to fill the guard slot too; a write past the stated room would
        // then show in the last element.
        for (std::int32_t i = 0; i <= capacity; ++i) m.I32(13 + 4 * std::size_t(i), kUntouched);
        return host.Send(0, PM_GET_PAYMENT_CODES, m);
    }
    // PM_GET_MACRO_HELP with room for `capacity` characters and a zero at offset 21.
    Reply AskMacroHelp(std::int32_t capacity) {
        // The extra byte is for the closing zero: with capacity 20 the text takes 21 to 40 and the
        // zero stands at 41.
        Message m(21 + std::size_t(capacity) + 1);
        m.I32(9, 0).I32(13, capacity).I32(17, 21);
        return host.Send(0, PM_GET_MACRO_HELP, m);
    }
    // PM_DESCRIBE_BLANK_DATA of `data`; the description comes back at 9.
    Reply Describe(std::string_view data) {
        // The data follows the two fields that describe it, its size at 1038 and its offset at
        // 1042, and so stays clear of the description area that starts at 9.
        constexpr std::size_t kDataOffset = 1046;
        Message m(kDataOffset + data.size());
        // For empty data neither size nor offset is written.
        if (!data.empty()) m.I32(1038, std::int32_t(data.size())).I32(1042, std::int32_t(kDataOffset)).Raw(kDataOffset, data);
        return host.Send(0, PM_DESCRIBE_BLANK_DATA, m);
    }
    static std::string DescriptionOf(const Reply& reply) { return reply.record.View().ReadChars(9, 1025); }

    // PM_GET_PROPERTY with a value area of `room` bytes at 21.
    Reply GetProperty(pt_handle reference, std::int32_t id, std::int32_t room) {
        Message m(21 + std::size_t(room));
        // The field at 13 carries the room on the way in and, for a text property, the length of
        // the text on the way back.
        m.I32(9, id).I32(13, room).I32(17, 21);
        return Send(reference, PM_GET_PROPERTY, m);
    }
    // PM_EXPAND_MACRO with a value area at 66 whose Data has room for 64 bytes.
    Reply ExpandMacro(pt_handle reference, std::string_view name) {
        Message m(66 + 3 + 64);
        // The area size at 54 counts the 3 bytes before Data, 67 in all, and 58 gives its offset.
        // In the area, 66 takes the kind, 67 the room of Data as two bytes and 69 the first byte
        // of Data.
        m.U32(9, reference).Chars(13, 33, name).I32(54, 3 + 64).I32(58, 66).I32(62, 0).U16(67, 64);
        return host.Send(0, PM_EXPAND_MACRO, m);
    }
    struct MacroValue {
        std::uint8_t kind = 0;
        std::string data;
    };
    // Read only after the request: by then the two bytes at 67 hold the length written, no longer
    // the room.
    static MacroValue ValueOf(const Reply& reply) {
        const base::RecordView view = reply.record.View();
        const auto bytes = view.Bytes(69, view.U16(67));
        // The bytes are copied because the caller may drop the reply, and with it the record they
        // lie in.
        return {view.U8(66), std::string(bytes.begin(), bytes.end())};
    }

    std::size_t RequestCount() const { return host.Requests().size(); }
};

// ---- Class-level answers ----

TEST_F(ServiceClassTest, PaymentCodesAreTwiceTheServiceCodeAndFitOnlyWithRoomForBoth) {
    // One request with too little, exact or ample room; `array` must have capacity + 1 elements,
    // since its size decides how many slots are read back.
    struct Case {
        std::int32_t capacity;
        bool result;
        std::int32_t code;
        std::vector<std::int32_t> array;  // the capacity's codes and the one behind them
    };
    // With room for one code the request fails, yet the first code is already written and the
    // guard is intact. With room for three the third slot stays untouched, so the count comes from
    // the class and not from the room.
    const std::vector<Case> cases = {
        {0, false, RC_BAD_RECORD, {kUntouched}},
        {1, false, RC_BAD_RECORD, {1800, kUntouched}},
        {2, true, RC_OK, {1800, 1800, kUntouched}},
        {3, true, RC_OK, {1800, 1800, kUntouched, kUntouched}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        const Reply reply = AskPaymentCodes(c.capacity);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.code, c.code);
        // Checked in the failing cases too: a host that gave too little room learns here how much
        // to give.
        EXPECT_EQ(reply.record.View().I32(9), 8) << "two codes are needed, in bytes";
        std::vector<std::int32_t> array;
        for (std::size_t i = 0; i < c.array.size(); ++i) array.push_back(reply.record.View().I32(13 + 4 * i));
        EXPECT_EQ(array, c.array);
    }
}

TEST_F(ServiceClassTest, PaymentTypeAndOptionAreThoseOfTheServiceBlank) {
    EXPECT_EQ(ServiceMTFClass().GetPaymentTypeId(), 8);
    EXPECT_EQ(std::string(ServiceMTFClass().GetTypeName()), "Служебный"_w1251);
    Message m(13);
    const Reply reply = host.Send(0, PM_GET_TYPE_OPTION, m);
    EXPECT_TRUE(reply.result);
    // The answer -1 comes with a true result, so it is a value of the option and not a failure.
    EXPECT_EQ(reply.record.View().I32(9), -1);
}

// The names padded to 15 characters, as the host shows them in its template editor.
const std::array<std::pair<std::string_view, std::string_view>, 13> kHelpLines = {{
    {"%NORDER        ", "Номер заказа"_w1251},
    {"%PAYMTYPE      ", "Тип бланка"_w1251},
    {"%NOW           ", "Текущие дата и время"_w1251},
    {"%ORDERTIME     ", "Время создания бланка"_w1251},
    {"%CLOSETIME     ", "Время закрытия бланка"_w1251},
    {"%STATUS        ", "Статус заказа"_w1251},
    {"%CUROPER       ", "ID оператора, работающего с бланком"_w1251},
    {"%FIRSTOPER     ", "ID оператора, создавшего бланк"_w1251},
    {"%LASTOPER      ", "ID последнего оператора, работавшего с бланком"_w1251},
    {"%HISTORY       ", "История исполнения заказа"_w1251},
    {"%INPUTZONE     ", "Название входной зоны"_w1251},
    {"%SERVNOTES     ", "Отметки"_w1251},
    {"%ACCOUNTCURR   ", "Наименование валюты лицевого счета"_w1251},
}};

// Builds the text from the table with a line break between entries only. The padding is part of
// each name literal, and the descriptions are in a one-byte code page, so size() equals the number
// of characters shown.
std::string ExpectedHelp() {
    std::string help;
    for (const auto& [name, description] : kHelpLines) {
        // Nothing precedes the first entry, so no break opens the text and none closes it.
        if (!help.empty()) help += "\r\n";
        help += name;
        help += description;
    }
    return help;
}

TEST_F(ServiceClassTest, MacroHelpListsThirteenNamesWithoutProcTimeByteForByte) {
    const std::string help = ExpectedHelp();
    // 4000 is far more than the whole text needs, so nothing is cut here.
    const Reply whole = AskMacroHelp(4000);
    ASSERT_TRUE(whole.result);
    EXPECT_EQ(whole.record.View().ReadChars(21, 4001), help);
    // When the text fits, the capacity field is replaced by its length without the closing zero.
    EXPECT_EQ(whole.record.View().I32(13), std::int32_t(help.size()));
    EXPECT_EQ(help.find("PROCTIME"), std::string::npos);
    // A trailing break would show as an empty last line; the byte comparison above holds it too,
    // this line names the rule.
    EXPECT_NE(help.substr(help.size() - 2), "\r\n");

    // Cut to the room the host gives, still terminated; the capacity field is left.
    const Reply cut = AskMacroHelp(20);
    ASSERT_TRUE(cut.result);
    // The 15 characters of the padded first name and the first 5 of its description make up the
    // 20, so the cut may fall inside an entry.
    EXPECT_EQ(cut.record.View().ReadChars(21, 21), help.substr(0, 20));
    // 21 + 20 = 41 is the last byte of the record, the one AskMacroHelp adds beyond the capacity.
    EXPECT_EQ(cut.record.View().U8(41), 0);
    EXPECT_EQ(cut.record.View().I32(13), 20);
}

// The local phone is padded to 8 characters, then come " -> " and the first destination. For 1234
// that is 4 digits, 4 blanks of padding and the blank before the arrow, hence 5 blanks in the
// expected text.
TEST_F(ServiceClassTest, DescriptionShowsTheStoredLocalPhoneAndTheFirstDestination) {
    struct Case {
        std::string name;
        std::string data;
        std::string description;
    };
    // Quotes around a destination are dropped while the blank inside them stays. A phone wider
    // than 8 characters pushes the arrow to the right. The last row gives its length of 10
    // explicitly because the bytes contain a zero, at which a plain literal would end.
    const std::vector<Case> cases = {
        {"phones", "localPhone=1234\r\ndestPhones=5551,5552\r\n", "1234     -> 5551"},
        {"quoted first destination", "localPhone=1234\r\ndestPhones=\"55 51\",5552\r\n", "1234     -> 55 51"},
        {"long phone is not cut", "localPhone=123456789012\r\ndestPhones=5551\r\n", "123456789012 -> 5551"},
        {"archived blank still shows the stored phones", "99.-1=5\r\nlocalPhone=1234\r\ndestPhones=5551\r\n",
         "1234     -> 5551"},
        {"no caller and no call", "destPhones=5551\r\n", "         -> 5551"},
        {"no phones at all", "numLKB=3\r\n", "         -> "},
        {"bytes that are no record text", std::string("\x01\xFF\x00garbage", 10), "         -> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = Describe(c.data);
        // Even bytes that are no record text count as success; they only leave both phones empty.
        EXPECT_TRUE(reply.result);
        EXPECT_EQ(reply.code, RC_OK);
        EXPECT_EQ(DescriptionOf(reply), c.description);
    }
}

// No data and a record that fails to load both give an empty text, unlike a readable record
// without phones, which still gives the padded arrow.
TEST_F(ServiceClassTest, DescriptionIsEmptyWithoutDataOrWhenTheRecordCannotBeLoaded) {
    const Reply none = Describe({});
    EXPECT_TRUE(none.result);
    EXPECT_EQ(DescriptionOf(none), "");
    // An hour line of month 13 cannot be read into a history.
    const Reply broken = Describe("localPhone=1234\r\nH.Count=1\r\nH.0=H2024133010\r\n");
    // The failure to load is not reported in the result; the host sees it only as an empty
    // description.
    EXPECT_TRUE(broken.result);
    EXPECT_EQ(DescriptionOf(broken), "");
    EXPECT_TRUE(ServiceMTFClass().DescribeData({}).empty());
}

TEST_F(ServiceClassTest, DescriptionAsksTheHostNothingAboutTheBlankItDescribes) {
    // Even a host that would name a call for it is not asked: the temporary blank has no
    // host handle, so a caller without a phone has no channel either.
    call_a.present = true;
    // With a call and a channel on offer, an empty caller column shows that neither was used.
    call_a.channel = 17;
    host.ClearRecords();
    EXPECT_EQ(DescriptionOf(Describe("destPhones=5551\r\n")), "         -> 5551");
    // Only requests about a blank are ruled out; others may be sent while the temporary blank is
    // built.
    for (const auto& request : host.Requests()) EXPECT_FALSE(pt::plugin::IsAboutABlank(request.code)) << request.code;
}

TEST_F(ServiceClassTest, DescriptionLeavesNoBlankBehind) {
    // The count is compared with itself rather than with zero, so objects made by the fixture do
    // not matter.
    const std::size_t before = plugin::GetObjectManager()->Count();
    EXPECT_EQ(DescriptionOf(Describe("localPhone=1\r\ndestPhones=2\r\n")), "1        -> 2");
    EXPECT_EQ(plugin::GetObjectManager()->Count(), before);
}

// ---- Fixed answers of a blank ----

TEST_F(ServiceClassTest, PropertiesGiveNoTalkLimitAndTheFirstDestinationAsSecondText) {
    const pt_handle ref = CreateBlank();
    // Assigned to the field directly, so the setter's identification and access requests do not
    // run.
    BlankOf(ref)->DestPhones = "\"55 51\",5552";

    const Reply limit = GetProperty(ref, PM_PROP_MAX_DURATION, 4);
    ASSERT_TRUE(limit.result);
    // The largest 32-bit signed value stands for no limit.
    EXPECT_EQ(limit.record.View().I32(21), 2147483647);

    const Reply text2 = GetProperty(ref, PM_PROP_TEXT2, 32);
    ASSERT_TRUE(text2.result);
    EXPECT_EQ(text2.record.View().ReadChars(21, 32), "55 51");
    // The length is that of the phone without its quotes: 5 for 55 51.
    EXPECT_EQ(text2.record.View().I32(13), 5);

    const Reply text1 = GetProperty(ref, PM_PROP_TEXT1, 32);
    ASSERT_TRUE(text1.result);
    // An absent text is a successful answer of length 0, not an error; the same holds below for
    // the second text without destinations.
    EXPECT_EQ(text1.record.View().I32(13), 0);

    BlankOf(ref)->DestPhones.clear();
    const Reply none = GetProperty(ref, PM_PROP_TEXT2, 32);
    ASSERT_TRUE(none.result);
    EXPECT_EQ(none.record.View().I32(13), 0);
}

TEST_F(ServiceClassTest, ArchiveAndAnnulAreAllowedDeferringNeverAndNothingIsSentForIt) {
    const pt_handle ref = CreateBlank();
    const struct {
        std::int32_t code;
        std::int32_t answer;
    } questions[] = {{PM_CAN_ARCHIVE, 1}, {PM_CAN_ANNUL, 1}, {PM_CAN_DEFER, 0}};
    for (const auto& q : questions) {
        SCOPED_TRACE(q.code);
        // The 7 sent is none of the expected answers, so an echo of it would fail the check.
        const Reply reply = SendInt(ref, q.code, 7);
        EXPECT_TRUE(reply.result);
        EXPECT_EQ(reply.record.View().I32(9), q.answer);
    }

    host.ClearRecords();
    const Reply defer = SendInt(ref, PM_DEFER, 7);
    EXPECT_TRUE(defer.result);
    EXPECT_EQ(defer.code, RC_OK);
    // The message itself succeeds with RC_OK; that nothing was deferred is told only by the 0 at
    // 9.
    EXPECT_EQ(defer.record.View().I32(9), 0);
    EXPECT_TRUE(host.RequestsOf(HR_DEFER_BLANK).empty());

    // Asked directly (the form's menu), the blank still sends nothing.
    tServiceMTF* blank = BlankOf(ref);
    host.ClearRecords();
    EXPECT_FALSE(blank->Defer());
    EXPECT_EQ(blank->Duplicate(), nullptr);
    EXPECT_FALSE(blank->CanDuplicate());
    // Stricter than the check above: no request of any kind, not merely no HR_DEFER_BLANK.
    EXPECT_EQ(RequestCount(), 0u);
    EXPECT_EQ(blank->GetStatus(), 2);
}

// An empty text and an unknown item differ: index 1 has length 0, while 2 and -1, outside the
// known items, answer with length 3 and three zero bytes.
TEST_F(ServiceClassTest, TextItemsAreTheTypeNameAnEmptyTextAndThreeZeroBytes) {
    const pt_handle ref = CreateBlank();
    const struct {
        std::int32_t index;
        std::string text;
    } items[] = {{0, std::string("Служебный"_w1251)}, {1, ""}, {2, std::string(3, '\0')}, {-1, std::string(3, '\0')}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.index);
        // 114 bytes are the 13 before the text, its length byte and 100 characters, as read back
        // below.
        const Reply reply = SendInt(ref, PM_GET_TEXT_ITEM, item.index, 114);
        ASSERT_TRUE(reply.result);
        EXPECT_EQ(reply.record.View().ReadLenText(13, 100), item.text);
    }
}

TEST_F(ServiceClassTest, LimitsAndLettersOfTheServiceBlank) {
    const pt_handle ref = CreateBlank();
    tServiceMTF* blank = BlankOf(ref);
    EXPECT_EQ(blank->GetMaxDuration(), 2147483647);
    // Starts at a value that is not the answer, so the 0 checked below must have been written by
    // the call.
    std::int32_t code = 99;
    EXPECT_EQ(blank->GetMaxTalkSeconds(&code), 2147483647);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(blank->GetCallLetters(), "AB");
    EXPECT_EQ(blank->GetReserved141(), 2147483647);
    EXPECT_EQ(blank->GetReserved142(), 2147483647);
    EXPECT_EQ(blank->GetReserved143(), 0);
    // The duration must reach both the field and the property the host reads.
    SetTalkDuration(ref, 93);
    EXPECT_EQ(blank->TalkDuration, 93);
    const Reply talk = GetProperty(ref, PM_PROP_TALK_DURATION, 4);
    EXPECT_EQ(talk.record.View().I32(21), 93);
}

// ---- Named fields of the service blank ----

TEST_F(ServiceClassTest, ServiceFieldsExpandToTheirTextsThroughTheExports) {
    // Set before the lookup, which asks the host for the zone; 5 is ТВЕРЬ in the list.
    input_zone = 5;
    const pt_handle ref = CreateBlank();
    tServiceMTF* blank = BlankOf(ref);
    blank->ServNotes = "A1,B2";
    blank->AccountCurrID = 2;

    // The names are spelled in three letter cases because matching must ignore case.
    const struct {
        std::string_view name;
        std::string text;
    } fields[] = {
        {"INPUTZONE", std::string("ТВЕРЬ"_w1251)},
        {"servnotes", "A1,B2"},
        {"AccountCurr", std::string("доллар"_w1251)},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        const Reply reply = ExpandMacro(ref, field.name);
        ASSERT_TRUE(reply.result) << reply.code;
        const MacroValue value = ValueOf(reply);
        EXPECT_EQ(value.kind, PM_MACRO_KIND_TEXT);
        EXPECT_EQ(value.data, field.text);
    }
    // The names the blank looked up are kept for its record text.
    EXPECT_EQ(blank->InputZoneName, "ТВЕРЬ"_w1251);
    EXPECT_EQ(blank->AccountCurrName, "доллар"_w1251);
}

TEST_F(ServiceClassTest, ServiceFieldsTakeAFormatWithNameAndIdAndOtherNamesGoToTheBase) {
    input_zone = 5;
    tServiceMTF* blank = BlankOf(CreateBlank());
    blank->AccountCurrID = 1;
    blank->ServNotes = "A1";

    // The format gets the name as argument 0 and the id as argument 1, so zone 5 gives "ТВЕРЬ
    // (5)". An index before the colon, as in the next format, picks the arguments in another
    // order.
    EXPECT_EQ(blank->ExpandMacro(0, "InputZone", nullptr, "%s (%d)"), "ТВЕРЬ (5)"_w1251);
    EXPECT_EQ(blank->ExpandMacro(0, "ACCOUNTCURR", nullptr, "%1:d/%0:s"), "1/рубль"_w1251);
    EXPECT_EQ(blank->ExpandMacro(0, "SERVNOTES", nullptr, "[%-4s]"), "[A1  ]");
    // An empty format gives the plain text. This name is no service field and is answered by the
    // base, which returns an empty text for a name nobody knows.
    EXPECT_EQ(blank->ExpandMacro(0, "PAYMTYPE", nullptr, ""), "Служебный"_w1251);
    EXPECT_EQ(blank->ExpandMacro(0, "NOSUCHNAME", nullptr, ""), "");
    // SERVNOTES has a text as its only argument, so a number format does not match it and throws
    // instead of giving a wrong text.
    EXPECT_THROW(blank->ExpandMacro(0, "SERVNOTES", nullptr, "%d"), base::FormatError);
}

TEST_F(ServiceClassTest, ServiceFieldValueIsCutToTheRoomTheHostGives) {
    tServiceMTF* blank = BlankOf(CreateBlank());
    blank->ServNotes = "A1,B2,C3";
    std::array<std::uint8_t, 3 + 4> area{};
    // Sets the low byte of the two-byte room field at 1; the high byte is already zero, so the
    // room reads as 4.
    area[1] = 4;  // room in Data
    const base::RecordView view(area.data(), area.size());
    // The returned string stays whole at 8 characters; only the copy in the area is cut, to A1,B.
    EXPECT_EQ(blank->ExpandMacro(0, "SERVNOTES", &view, ""), "A1,B2,C3");
    EXPECT_EQ(view.U8(0), PM_MACRO_KIND_TEXT);
    // The field that held the room now holds the number of bytes written, here 4 as well because
    // the text filled it.
    EXPECT_EQ(view.U16(1), 4);
    EXPECT_EQ(std::string(area.begin() + 3, area.end()), "A1,B");
}

TEST_F(ServiceClassTest, AViewOnlyBlankExpandsItsStoredNames) {
    // Made by the class directly and owned by `made`, which must outlive the reference below.
    auto made = ServiceMTFClass().Create(0, 0, -1, -1);
    auto& blank = static_cast<tServiceMTF&>(*made);
    // The ids and names are set by hand; the formatted texts must repeat them without a lookup.
    blank.InputZoneID = 9;
    blank.InputZoneName = "ТВЕРЬ"_w1251;
    blank.AccountCurrID = 4;
    blank.AccountCurrName = "евро"_w1251;
    EXPECT_EQ(blank.ExpandMacro(0, "INPUTZONE", nullptr, "%s/%d"), "ТВЕРЬ/9"_w1251);
    EXPECT_EQ(blank.ExpandMacro(0, "ACCOUNTCURR", nullptr, "%s/%d"), "евро/4"_w1251);
}

}  // namespace
}  // namespace pt::service::testing
