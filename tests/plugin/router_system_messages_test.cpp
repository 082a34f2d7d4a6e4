// System messages through the exports: creating and destroying objects, macro values and
// the class-level queries, with the records a host may get wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/plugin/request_channel.h"
#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

using pt::testing::Message;

// Builds raw request records byte by byte, sends them as a host would and checks the answer on
// three levels: the boolean result, the code, and the bytes of the returned record. The kind
// script decides how the test class behaves (refuse, throw, return nothing), while the live count
// and the object registry show whether a failed call left something behind. The fixtures derived
// from this one add a record builder for one message and start from the same state. Many cases
// come in pairs, a record that just fits and one that is a byte short, so the offsets used here
// mirror the record layouts.
class SystemMessagesTest : public FrameTest {
protected:
    // The kind must be registered before a message is sent, because creating a blank and the
    // class-level queries both depend on it.
    void SetUp() override { Start(); }

    // A PM_CREATE_BLANK record that carries `data` at `offset`.
    static Message CreateWithData(const std::string& data, std::int32_t offset = 40, std::size_t size = 0) {
        // The first 37 bytes are the whole create record, up to the end of the reference at 33.
        // Stored data may start behind them, by default at 40.
        Message m = CreateRecord();
        // A `size` of 0 makes the record just long enough. An explicit size can be too short on
        // purpose: 45 with ten bytes at 40 announces data up to 50.
        Message big(size ? size : std::size_t(offset) + data.size());
        big.Raw(0, std::span<const std::uint8_t>(m.Bytes().data(), 37));
        // The copy above also brought the size field of the shorter record, so the size has to be
        // written again after it.
        big.U32(0, std::uint32_t(big.Length()));
        big.I32(25, std::int32_t(data.size())).I32(29, offset);
        // Data that does not fit is announced but not written, which keeps the helper itself
        // inside its block when a test asks for a record that is too short.
        if (offset + data.size() <= big.Length()) big.Raw(std::size_t(offset), data);
        return big;
    }
};

// ---- PM_CREATE_BLANK ----

TEST_F(SystemMessagesTest, CreateMakesANewBlankUnderAFreshReference) {
    // The four arguments come back below as the host handle, the session and the two halves of the
    // key, so distinct values reveal a mix-up of fields.
    const auto reply = host.Send(0, PM_CREATE_BLANK, CreateRecord(0x100, 0x200, 5, 1));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    const pt_handle reference = reply.record.View().U32(33);
    TestBlank* blank = BlankOf(reference);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Handle, 0x100u);
    EXPECT_EQ(blank->Session, 0x200u);
    EXPECT_EQ(blank->Reference(), reference);
    EXPECT_EQ(blank->Restored, false);
    EXPECT_EQ(blank->LoadedData, "");
    // The key came with the constructor and is forgotten once the blank is registered.
    EXPECT_EQ(blank->KeyAtCreation, std::make_pair(5, 1));
    EXPECT_EQ(blank->KeyLow, -1);
    EXPECT_EQ(blank->KeyHigh, -1);
    // The host addresses the blank by its reference, never by its own handle.
    EXPECT_EQ(GetObjectManager()->FindObject(0x100), nullptr);
    // A second blank made while the first is still registered must get another reference.
    EXPECT_NE(CreateBlank(), reference);
}

// Twelve bytes at 40 give a 52-byte record. The text contains a line break and must arrive
// unchanged, and its presence is what sets `Restored`.
TEST_F(SystemMessagesTest, CreateLoadsTheStoredRecord) {
    const auto reply = host.Send(0, PM_CREATE_BLANK, CreateWithData("1=abc\r\n2=def"));
    ASSERT_TRUE(reply.result);
    TestBlank* blank = BlankOf(reply.record.View().U32(33));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->LoadedData, "1=abc\r\n2=def");
    EXPECT_EQ(blank->Restored, true);
}

// A length or an offset that is zero or negative means that there is no stored data. The create
// then succeeds with an empty blank, unlike a positive length and offset that reach past the
// record, which are refused.
TEST_F(SystemMessagesTest, CreateIgnoresADataAreaThatIsNotThere) {
    struct Case {
        std::int32_t length, offset;
    };
    for (const Case c : {Case{0, 40}, Case{10, 0}, Case{-5, 40}, Case{10, -3}}) {
        SCOPED_TRACE(std::to_string(c.length) + "," + std::to_string(c.offset));
        Message record(60);
        record.Raw(0, std::span<const std::uint8_t>(CreateRecord().Bytes().data(), 37));
        // The size is set to 60 again since the copied bytes carry the size of the shorter record.
        record.U32(0, 60).I32(25, c.length).I32(29, c.offset);
        const auto reply = host.Send(0, PM_CREATE_BLANK, record);
        ASSERT_TRUE(reply.result);
        TestBlank* blank = BlankOf(reply.record.View().U32(33));
        ASSERT_NE(blank, nullptr);
        EXPECT_EQ(blank->LoadedData, "");
        EXPECT_EQ(blank->Restored, false);
    }
}

TEST_F(SystemMessagesTest, CreateRefusesStoredDataReachingOutsideTheRecord) {
    // Ten bytes announced at 40 in a 45-byte record; the block behind it holds garbage.
    Message record = CreateWithData("0123456789", 40, 45);
    // A marker in the reference field shows whether the refused call wrote there.
    record.U32(33, 0xCAFEBABE);
    const auto before = record.Bytes();
    const auto reply = host.Send(0, PM_CREATE_BLANK, record);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(reply.record.View().U32(33), 0xCAFEBABEu);
    // The data area is checked before the class is asked for a blank, so nothing has been
    // constructed that would need freeing.
    EXPECT_EQ(kind.constructed, 0);
    EXPECT_EQ(Registered(), 0u);
    // Only the header changed.
    EXPECT_TRUE(std::equal(before.begin() + 9, before.end(), reply.record.Bytes().begin() + 9));
}

// Failures fall into two groups. When the create is refused by an ordinary return, the reference
// field is cleared to 0; when an exception ends it, the field keeps the host's value. Both answer
// the same code and leave neither a live blank nor a registry entry, even when the failure comes
// as late as OnCreated.
TEST_F(SystemMessagesTest, EveryFailedCreateLeavesNoObject) {
    struct Case {
        const char* what;
        void (*script)(KindScript&);
        std::int32_t key_low, key_high;
        std::uint32_t reference_after;  // 0xCAFEBABE: left as it was
    };
    const Case cases[] = {
        {"key -1/-1", [](KindScript&) {}, -1, -1, 0},
        {"load refused", [](KindScript& k) { k.load_fails = true; }, 5, 1, 0},
        {"class gives no blank", [](KindScript& k) { k.create_returns_nil = true; }, 5, 1, 0},
        {"constructor raises", [](KindScript& k) { k.throw_in_create = true; }, 5, 1, 0xCAFEBABE},
        {"load raises", [](KindScript& k) { k.throw_in_load = true; }, 5, 1, 0xCAFEBABE},
        {"OnCreated raises", [](KindScript& k) { k.throw_in_on_created = true; }, 5, 1, 0xCAFEBABE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script is reset first, otherwise a flag set by an earlier case would still be active
        // and could hide the failure under test.
        kind = KindScript{};
        c.script(kind);
        Message record = CreateRecord(0x100, 0x200, c.key_low, c.key_high);
        // The marker differs from 0, so a cleared field can be told from an untouched one.
        record.U32(33, 0xCAFEBABE);
        const auto reply = host.Send(0, PM_CREATE_BLANK, record);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_CREATE_FAILED);
        EXPECT_EQ(reply.record.ErrorCode(), RC_CREATE_FAILED);
        EXPECT_EQ(reply.record.View().U32(33), c.reference_after);
        // The live count catches a blank that was constructed but not freed; the registry count
        // below catches an entry that outlived its blank.
        EXPECT_EQ(kind.Live(), 0);
        EXPECT_EQ(Registered(), 0u);
    }
}

// By the time OnCreated runs the blank is registered and can be addressed, so a nested destroy
// succeeds. The create must then notice that its blank is gone and fail, rather than hand out a
// dead reference.
TEST_F(SystemMessagesTest, ABlankTheHostDestroysWhileItIsBeingCreatedIsNotReported) {
    // The host answers a request of OnCreated by destroying the blank it is creating.
    kind.on_created = [this](TestBlank& blank) {
        // The reference is copied before the send because the blank is freed during it and must
        // not be touched afterwards.
        const pt_handle reference = blank.Reference();
        EXPECT_TRUE(host.Send(reference, PM_DESTROY_OBJECT).result);
    };
    const auto reply = host.Send(0, PM_CREATE_BLANK, CreateRecord());
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_CREATE_FAILED);
    EXPECT_EQ(kind.Live(), 0);
    EXPECT_EQ(Registered(), 0u);
}

TEST_F(SystemMessagesTest, ABlankMayAskTheHostWhileItIsBeingCreated) {
    // The answer is written into the request record itself, at 17, where the asking blank reads it
    // once the call returns.
    host.On(HR_GET_HOST_VALUE, [](pt_handle, const base::RecordView& r) {
        r.SetI32(17, 31);
        return true;
    });
    kind.on_created = [](TestBlank& blank) {
        // The request has 21 bytes: the 9-byte header, two arguments at 9 and 13, and room for the
        // answer at 17.
        Message request(21);
        request.I32(9, 1).I32(13, 4);
        // A failed assertion in here leaves the callback only; the test goes on and then fails on
        // `LoadedData`, which carries the answer out.
        ASSERT_TRUE(SendRequest(blank.Handle, HR_GET_HOST_VALUE, request.Data(), nullptr));
        blank.LoadedData = std::to_string(request.View().I32(17));
    };
    const pt_handle reference = CreateBlank();
    ASSERT_NE(BlankOf(reference), nullptr);
    EXPECT_EQ(BlankOf(reference)->LoadedData, "31");
    ASSERT_EQ(host.RequestsOf(HR_GET_HOST_VALUE).size(), 1u);
    // Requests to the host carry the host's own handle 0x100, while messages to the blank use its
    // reference.
    EXPECT_EQ(host.RequestsOf(HR_GET_HOST_VALUE)[0].handle, 0x100u);
}

// The reference at 33 ends with byte 36, so 37 bytes are needed and 36 are one short. A missing
// record is reported with a different code than a short one.
TEST_F(SystemMessagesTest, CreateNeedsAWholeRecord) {
    EXPECT_EQ(host.Send(0, PM_CREATE_BLANK, Message(36)).code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(host.Send(0, PM_CREATE_BLANK).code, RC_BAD_RECORD);
    EXPECT_EQ(kind.constructed, 0);
}

// ---- PM_DESTROY_OBJECT ----

TEST_F(SystemMessagesTest, DestroyFreesARegisteredObjectAndAnswersCode0EitherWay) {
    const pt_handle reference = CreateBlank();
    const pt_handle other = CreateBlank();
    auto reply = host.Send(reference, PM_DESTROY_OBJECT);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(kind.Live(), 1);
    EXPECT_EQ(BlankOf(reference), nullptr);
    EXPECT_NE(BlankOf(other), nullptr);

    // The same reference again: the result and the done byte tell whether an object was freed,
    // while the code stays RC_OK. A host that destroys twice therefore gets no error code.
    reply = host.Send(reference, PM_DESTROY_OBJECT, Message(9));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.ErrorCode(), RC_OK);
    EXPECT_EQ(reply.record.Done(), 0);
    EXPECT_FALSE(host.Send(0, PM_DESTROY_OBJECT).result);
}

// Proxies are addressed by the host handle they were made for, unlike blanks. Destroying the
// session proxy sends one release request with that handle; destroying the call proxy sends none.
TEST_F(SystemMessagesTest, DestroyOfAProxyLetsTheHostKnowForASession) {
    GetObjectManager()->GetCallProxy(0x51);
    GetObjectManager()->GetSessionProxy(0x52);
    // The answer is prepared before the destroy because the release request is sent while that
    // message is being handled.
    host.Answer(HR_SESSION_RELEASE, true);
    EXPECT_TRUE(host.Send(0x51, PM_DESTROY_OBJECT).result);
    EXPECT_TRUE(host.RequestsOf(HR_SESSION_RELEASE).empty());
    EXPECT_TRUE(host.Send(0x52, PM_DESTROY_OBJECT).result);
    ASSERT_EQ(host.RequestsOf(HR_SESSION_RELEASE).size(), 1u);
    EXPECT_EQ(host.RequestsOf(HR_SESSION_RELEASE)[0].handle, 0x52u);
    EXPECT_EQ(Registered(), 0u);
}

// ---- PM_EXPAND_MACRO ----

class ExpandMacroTest : public SystemMessagesTest {
protected:
    // The base set-up has to come first, since creating the blank needs the registered kind. The
    // stored text doubles as the macro value that the tests expect back.
    void SetUp() override {
        SystemMessagesTest::SetUp();
        blank = CreateBlank(CreateWithData("VALUE-TEXT"));
        ASSERT_NE(blank, 0u);
    }
    // A record whose value area (room 3 + `room`) is at 70.
    Message Record(pt_handle reference, const std::string& name, std::uint16_t room = 20) const {
        // The value area is a kind byte at 70, a 16-bit length at 71 and the characters from 73.
        // Eight spare bytes follow it, so a write past the area lands inside the block and can be
        // seen.
        Message m(70 + 3 + room + 8);
        m.U32(9, reference).Chars(13, 33, name).I32(54, 3 + room).I32(58, 70).I32(62, 17);
        // On the way in this field holds the room for characters; on return it holds the number
        // written, for instance 20 becomes 10 for "VALUE-TEXT".
        m.U16(71, room);
        return m;
    }
    pt_handle blank = 0;
};

// The message itself goes to reference 0. The blank is named by the field at 9 of the record, and
// the name and the argument 17 must reach it unchanged.
TEST_F(ExpandMacroTest, TheBlankWritesItsTypedValueIntoTheValueArea) {
    const auto reply = host.Send(0, PM_EXPAND_MACRO, Record(blank, "norder"));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    const auto v = reply.record.View();
    EXPECT_EQ(v.U8(70), PM_MACRO_KIND_TEXT);
    EXPECT_EQ(v.U16(71), 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&reply.record.Bytes()[73]), 10), "VALUE-TEXT");
    const TestBlank* b = BlankOf(blank);
    EXPECT_EQ(b->LastMacroName, "norder");
    EXPECT_EQ(b->LastMacroArgument, 17);
    EXPECT_EQ(b->LastMacroFormat, "");
}

TEST_F(ExpandMacroTest, TheNameIsReadUpToItsZeroOrThe33Characters) {
    Message record = Record(blank, "");
    // The field covers bytes 13 to 45. Filling it completely shows that the last character is not
    // given up for a terminator.
    record.Raw(13, std::string(33, 'N'));  // no terminator inside the field
    ASSERT_TRUE(host.Send(0, PM_EXPAND_MACRO, record).result);
    EXPECT_EQ(BlankOf(blank)->LastMacroName, std::string(33, 'N'));
}

// Two limits apply and the smaller one wins. The area has 7 bytes, 3 of them for kind and length,
// so 4 characters remain whatever the record claims.
TEST_F(ExpandMacroTest, TheValueAreaBoundsWhatTheBlankMayWrite) {
    // The value record claims 200 bytes of room but the host gave an area of 3 + 4 bytes.
    Message record = Record(blank, "X", 4);
    record.U16(71, 200);
    const auto reply = host.Send(0, PM_EXPAND_MACRO, record);
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U16(71), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&reply.record.Bytes()[73]), 4), "VALU");
    // Byte 77 is the first one behind the area (70 + 7) and must still be zero.
    EXPECT_EQ(reply.record.View().U8(77), 0);
}

TEST_F(ExpandMacroTest, OnlyARegisteredBlankExpands) {
    GetObjectManager()->GetCallProxy(0x61);
    // No reference, a call proxy, the blank's host handle, and a number next to the blank's
    // reference: a registered object of another type does not count either.
    for (const pt_handle reference : {pt_handle(0), pt_handle(0x61), pt_handle(0x100), blank + 1}) {
        SCOPED_TRACE(reference);
        const auto reply = host.Send(0, PM_EXPAND_MACRO, Record(reference, "NORDER"));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_NO_OBJECT);
        EXPECT_EQ(reply.record.View().U8(70), 0);
    }
}

// The record has 101 bytes. 200 bytes at 70 would end at 270 and 23 bytes at 90 at 113, both
// outside; a zero or negative size or offset counts as no area. Unlike missing stored data in a
// create, that is an error here, because the value has nowhere to go.
TEST_F(ExpandMacroTest, AValueAreaThatIsMissingOrOutsideIsTooSmall) {
    struct Case {
        std::int32_t size, offset;
    };
    for (const Case c : {Case{0, 70}, Case{23, 0}, Case{-1, 70}, Case{23, -70}, Case{200, 70}, Case{23, 90}}) {
        SCOPED_TRACE(std::to_string(c.size) + "@" + std::to_string(c.offset));
        Message record = Record(blank, "NORDER");
        record.I32(54, c.size).I32(58, c.offset);
        const auto reply = host.Send(0, PM_EXPAND_MACRO, record);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
        EXPECT_EQ(reply.record.View().U8(70), 0);
    }
    // The name is still empty, so the area was checked before the blank was asked.
    EXPECT_EQ(BlankOf(blank)->LastMacroName, "");
}

// An exception while expanding gives the same code as an unknown blank, so the host cannot tell
// the two apart by it. The argument at 62 ends with byte 65, hence a record of 65 bytes is one
// short.
TEST_F(ExpandMacroTest, AnErrorOfTheBlankAnswersCode4) {
    kind.throw_in_expand = true;
    const auto reply = host.Send(0, PM_EXPAND_MACRO, Record(blank, "NORDER"));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_EQ(host.Send(0, PM_EXPAND_MACRO, Message(65)).code, RC_RECORD_TOO_SMALL);
}

// ---- PM_GET_PAYMENT_CODES ----

TEST_F(SystemMessagesTest, PaymentCodesFillTheRoomAndTellTheRoomNeeded) {
    struct Case {
        std::int32_t capacity;
        bool result;
        std::int32_t code;
        std::vector<std::int32_t> array;  // the first two entries after the call
    };
    const Case cases[] = {
        {4, false, RC_BAD_RECORD, {5200, -1}},
        {7, false, RC_BAD_RECORD, {5200, -1}},
        {8, true, RC_OK, {5200, 5201}},
        {12, true, RC_OK, {5200, 5201}},
        {0, false, RC_BAD_RECORD, {-1, -1}},
        {-8, false, RC_BAD_RECORD, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        Message record(13 + 12);
        // The -1 entries show which slots were written; the third must survive even with a
        // capacity of 12.
        record.I32(9, c.capacity).I32(13, -1).I32(17, -1).I32(21, -1);
        const auto reply = host.Send(0, PM_GET_PAYMENT_CODES, record);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.record.View().I32(9), 8);
        EXPECT_EQ(reply.record.View().I32(13), c.array[0]);
        EXPECT_EQ(reply.record.View().I32(17), c.array[1]);
        EXPECT_EQ(reply.record.View().I32(21), -1);
    }
}

// The array starts at 13, so 12 bytes would end at 25 in a record of 21. The refusal comes before
// the needed size is stored, which leaves the 12 in place.
TEST_F(SystemMessagesTest, PaymentCodesRefuseACapacityBeyondTheRecord) {
    Message record(21);
    record.I32(9, 12);
    const auto reply = host.Send(0, PM_GET_PAYMENT_CODES, record);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(reply.record.View().I32(9), 12);
    EXPECT_EQ(reply.record.View().I32(13), 0);
    EXPECT_EQ(host.Send(0, PM_GET_PAYMENT_CODES, Message(13)).code, RC_RECORD_TOO_SMALL);
}

// ---- PM_GET_MACRO_HELP ----

class MacroHelpTest : public SystemMessagesTest {
protected:
    // Room for `capacity` + 1 bytes at 30 in a record of `size` (default: just enough).
    static Message Record(std::int32_t capacity, std::int32_t argument = 0, std::size_t size = 0) {
        // The extra byte is for the terminating zero, which the capacity does not include.
        Message m(size ? size : 30 + std::size_t(capacity) + 1);
        // The filler contains no zero, so a terminator found in the text must have been written by
        // the plugin.
        for (std::size_t i = 30; i < m.Length(); ++i) m.U8(i, '~');
        m.I32(9, argument).I32(13, capacity).I32(17, 30);
        return m;
    }
    // Reads up to the first zero and is meant for successful replies: without a terminator it
    // would run on past the text area.
    static std::string TextAt30(const Message& m) {
        return std::string(reinterpret_cast<const char*>(&m.Bytes()[30]));
    }
};

// The kind appends "#" and the argument, so the suffix proves that the 3 at offset 9 reached it.
// The capacity field changes from 100 to the real length, without the zero.
TEST_F(MacroHelpTest, TheHelpTextIsCopiedWithItsLengthWhenItFits) {
    const std::string help = kind.macro_help + "#3";
    const auto reply = host.Send(0, PM_GET_MACRO_HELP, Record(100, 3));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(TextAt30(reply.record), help);
    EXPECT_EQ(reply.record.View().I32(13), std::int32_t(help.size()));
}

TEST_F(MacroHelpTest, ALongerTextIsCutToTheCapacityAndTerminated) {
    const auto reply = host.Send(0, PM_GET_MACRO_HELP, Record(5));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(TextAt30(reply.record), kind.macro_help.substr(0, 5));
    EXPECT_EQ(reply.record.View().I32(13), 5);
}

// Offset, capacity and one byte for the zero must stay within 40: 30 + 10 + 1 and 31 + 9 + 1 both
// give 41. The last check uses 30 + 9 + 1, exactly 40, and passes.
TEST_F(MacroHelpTest, RoomThatDoesNotFitTheRecordIsRefusedUntouched) {
    struct Case {
        std::int32_t capacity, offset;
    };
    // The record is 40 bytes: room for capacity 9 at 30.
    for (const Case c : {Case{10, 30}, Case{9, 31}, Case{-1, 30}, Case{5, 0}, Case{5, -20}}) {
        SCOPED_TRACE(std::to_string(c.capacity) + "@" + std::to_string(c.offset));
        Message record = Record(9, 0, 40);
        record.I32(13, c.capacity).I32(17, c.offset);
        const auto before = record.Bytes();
        const auto reply = host.Send(0, PM_GET_MACRO_HELP, record);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
        EXPECT_TRUE(std::equal(before.begin() + 9, before.end(), reply.record.Bytes().begin() + 9));
    }
    EXPECT_TRUE(host.Send(0, PM_GET_MACRO_HELP, Record(9, 0, 40)).result);
}

TEST_F(MacroHelpTest, AFailingKindAnswersCode2) {
    kind.throw_in_class_query = true;
    const auto reply = host.Send(0, PM_GET_MACRO_HELP, Record(100));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_BAD_RECORD);
    // The kind would still throw, yet the answer is the size code, so the length is checked before
    // the kind is asked. The offset field at 17 ends with byte 20, which makes 21 bytes the
    // minimum.
    EXPECT_EQ(host.Send(0, PM_GET_MACRO_HELP, Message(20)).code, RC_RECORD_TOO_SMALL);
}

// ---- PM_GET_TYPE_OPTION and the class-level queries without a kind ----

TEST_F(SystemMessagesTest, TypeOptionComesFromTheKind) {
    const auto reply = host.Send(0, PM_GET_TYPE_OPTION, Message(13));
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 7);
    kind.throw_in_class_query = true;
    EXPECT_EQ(host.Send(0, PM_GET_TYPE_OPTION, Message(13)).code, RC_BAD_RECORD);
    EXPECT_EQ(host.Send(0, PM_GET_TYPE_OPTION, Message(12)).code, RC_RECORD_TOO_SMALL);
}

TEST_F(SystemMessagesTest, ClassQueriesWithoutARegisteredKindAnswerCode4) {
    // Registering null pointers takes the kind away again after the set-up had installed it.
    RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
    for (const std::int32_t code : {PM_GET_PAYMENT_CODES, PM_GET_MACRO_HELP, PM_GET_TYPE_OPTION}) {
        SCOPED_TRACE(code);
        // With a kind, a zero capacity for the payment codes answers RC_BAD_RECORD; here the
        // missing kind decides first.
        const auto reply = host.Send(0, code, Message(64));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_NO_OBJECT);
    }
    EXPECT_EQ(host.Send(0, PM_CREATE_BLANK, CreateRecord()).code, RC_CREATE_FAILED);
}

TEST_F(SystemMessagesTest, OtherSystemCodesAreNotHandled) {
    for (const std::int32_t code : {0, 7, 0x100, 0xFFFF}) {
        SCOPED_TRACE(code);
        // A live blank as reference makes no difference: codes up to 0xFFFF are handled as system
        // messages and are not passed on to the blank.
        const auto reply = host.Send(CreateBlank(), code, Message(64));
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_UNKNOWN_CODE);
        EXPECT_EQ(reply.record.ErrorCode(), RC_UNKNOWN_CODE);
    }
}

}  // namespace
}  // namespace pt::plugin::testing
