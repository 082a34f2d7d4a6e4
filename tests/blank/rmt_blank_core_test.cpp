// The base blank's data, its life from construction to destruction, its tariff key cache
// and the class object's class-level answers.
#include <gtest/gtest.h>

#include <cmath>

#include "src/base/date_time.h"
#include "src/platform/clock.h"
#include "src/plugin/tariff_record.h"
#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {
namespace {

// Runs each test at a fixed moment whose seconds and milliseconds are not zero. That makes a time
// cut to the minute differ from the full time.
class RmtBlankCoreTest : public BlankTest {
protected:
    void SetUp() override {
        // 10 August 2005 14:30:27.500
        now = base::EncodeDateTime({2005, 8, 10, 14, 30, 27, 500});
        // The clock is fixed before the base set-up, so whatever that creates already sees the
        // test time.
        platform::SetTestNow(now);
        BlankTest::SetUp();
    }
    void TearDown() override {
        // The base tears down under the test clock. Only then does the system clock return, so
        // that the fixed time does not leak into later tests of the same process.
        BlankTest::TearDown();
        platform::UseSystemClock();
    }
    double now = 0;
};

TEST_F(RmtBlankCoreTest, NewBlankHoldsItsInitialValues) {
    // The answer has to be in place before Create, because the operator is asked for during
    // construction.
    AnswerHostValue(HR_HOST_VALUE_OPERATOR_ID, 77);
    const pt_handle reference = Create(kHostHandle, kSession);
    TestBlank* b = BlankOf(reference);
    ASSERT_NE(b, nullptr);

    EXPECT_EQ(b->Handle, kHostHandle);
    EXPECT_EQ(b->BusyCount, 0);
    EXPECT_EQ(b->SessionHandle, kSession);
    EXPECT_EQ(b->ReadOnly, 0);
    EXPECT_EQ(b->FormRef, nullptr);
    EXPECT_EQ(b->DisplayText, "");
    EXPECT_TRUE(b->DialAddressLists.empty());
    // The key that came with the create message is forgotten once the blank is registered.
    EXPECT_EQ(b->TariffKeyLow, -1);
    EXPECT_EQ(b->TariffKeyHigh, -1);
    EXPECT_EQ(b->Extra1, 0);
    EXPECT_EQ(b->Extra2, 0);
    EXPECT_EQ(b->ErrorText, "");
    // The processing time drops seconds and milliseconds, 14:30:27.500 becoming 14:30:00, while
    // OrderTime below keeps the full moment.
    EXPECT_DOUBLE_EQ(b->ProcTime, base::EncodeDateTime({2005, 8, 10, 14, 30, 0, 0}));
    EXPECT_EQ(b->ExecTime, 0);
    EXPECT_EQ(b->Tag, 0);
    EXPECT_EQ(b->Status, -1);
    EXPECT_EQ(b->OrderNumber, -1);
    EXPECT_DOUBLE_EQ(b->OrderTime, now);
    ASSERT_NE(b->History, nullptr);
    EXPECT_EQ(b->History->EntryCount(), 0);
    EXPECT_EQ(b->FirstOperator, 77);
    // The last operator stays unknown until the host accepts an archive, annul or defer request.
    EXPECT_EQ(b->LastOperator, -1);
    EXPECT_EQ(b->CloseTime, 0);
    EXPECT_EQ(b->HostStamp, 0);
    EXPECT_EQ(b->OrderDuration, -1);
    EXPECT_EQ(b->AuxCode, -2);
    EXPECT_EQ(b->TariffSession, nullptr);
    // Compares addresses: the blank must refer to the fixture's own class object, not to an equal
    // copy.
    EXPECT_EQ(&b->BlankClass(), &kind);
}

TEST_F(RmtBlankCoreTest, ConstructionAsksTheHostForTheCurrentOperator) {
    const pt_handle reference = Create();
    const auto asked = host.RequestsOf(HR_GET_HOST_VALUE);
    ASSERT_EQ(asked.size(), 1u);
    // The request goes out under handle 0 and not under the blank's handle.
    EXPECT_EQ(asked[0].handle, 0u);
    // The record has the value's id at 9 and its length, 4, at 13. Those fields end at 17, and
    // four bytes for the value bring the size to 21.
    EXPECT_EQ(asked[0].View().I32(0), 21);
    EXPECT_EQ(asked[0].View().I32(9), HR_HOST_VALUE_OPERATOR_ID);
    EXPECT_EQ(asked[0].View().I32(13), 4);
    // Unanswered: unknown operator.
    EXPECT_EQ(BlankOf(reference)->FirstOperator, -1);
}

// The counterpart of a registered blank, whose two key halves are back at -1 after creation:
// without registration the halves 5 and 1 stay in the fields.
TEST_F(RmtBlankCoreTest, ViewOnlyBlankKeepsTheKeyItWasMadeWith) {
    auto view_only = MakeUnregistered();
    EXPECT_EQ(view_only->Handle, 0u);
    EXPECT_EQ(view_only->TariffKeyLow, 5);
    EXPECT_EQ(view_only->TariffKeyHigh, 1);
}

TEST_F(RmtBlankCoreTest, DestroyingAShownBlankLeavesTheFormAndFreesWhatItOwns) {
    const pt_handle reference = Create();
    TestBlank* b = BlankOf(reference);
    bool destroyed = false;
    // The flag is a local of the test because the blank's memory may not be read once it is
    // destroyed.
    b->destroyed = &destroyed;
    // One list with an entry and one empty list give the blank something of its own to release.
    b->GetDialAddressList('A').Add(plugin::tDialAddress::Default());
    b->GetDialAddressList('B');
    host.Send(reference, PM_SHOW_BLANK, Message(13));
    ASSERT_EQ(Form().current, b);
    // Clearing the log here leaves only what the destruction does to the form.
    Form().log.clear();

    const auto reply = host.Send(reference, PM_DESTROY_OBJECT);
    EXPECT_TRUE(reply.result);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Form().current, nullptr);
    EXPECT_FALSE(Form().visible);
    ASSERT_FALSE(Form().log.empty());
    // Unbinding has to be the first thing the form is told, so that it lets go of the blank before
    // anything else happens.
    EXPECT_EQ(Form().log.front(), "bind(nil)");
    EXPECT_EQ(BlankOf(reference), nullptr);
}

TEST_F(RmtBlankCoreTest, BlankBoundToAFormThatIsGoneDoesNotReachForIt) {
    const pt_handle reference = Create();
    TestBlank* b = BlankOf(reference);
    // A second form that names the blank as current and is visible. It looks like a form showing
    // the blank in all but one respect: it is not the shared form.
    FakeBlankForm stray;
    stray.current = b;
    stray.visible = true;
    b->SetForm(&stray);
    // Not the shared form: the blank counts as not shown and leaves it alone.
    EXPECT_FALSE(b->IsShownInForm());
    b->StoreFormFields();
    EXPECT_TRUE(stray.log.empty());
    stray.current = nullptr;
    // The blank still holds the pointer to the stray form here, and its destruction must not call
    // through it.
    host.Send(reference, PM_DESTROY_OBJECT);
    EXPECT_TRUE(stray.log.empty());
}

// Only the blank shown may unbind the form. Destroying another one must leave no trace in the
// form's log.
TEST_F(RmtBlankCoreTest, DestroyingABlankThatIsNotShownLeavesTheFormAlone) {
    const pt_handle shown = Create();
    const pt_handle other = Create();
    host.Send(shown, PM_SHOW_BLANK, Message(13));
    Form().log.clear();

    host.Send(other, PM_DESTROY_OBJECT);
    EXPECT_EQ(Form().current, BlankOf(shown));
    EXPECT_TRUE(Form().visible);
    EXPECT_TRUE(Form().log.empty());
}

// ---- Tariff key ----

TEST_F(RmtBlankCoreTest, LiveBlankAsksTheHostForItsKeyEveryTimeAndCachesNothing) {
    const pt_handle reference = Create();
    TestBlank* b = BlankOf(reference);
    const std::int64_t key = plugin::PackTariffKey(0x1234, 3);
    // The handler writes the key at offset 13, where the request carries -1. A request that nobody
    // answers therefore reads as -1, meaning no key.
    host.On(HR_GET_TARIFF_KEY, [key](pt_handle, const base::RecordView& r) {
        r.SetI64(13, key);
        return true;
    });
    // Drops the requests logged so far, among them those of construction. The handlers stay, so
    // the key is still answered below.
    host.ClearRecords();

    EXPECT_EQ(b->GetTariffKey(), key);
    EXPECT_EQ(b->GetTariffBaseIndex(), 3);
    const auto asked = host.RequestsOf(HR_GET_TARIFF_KEY);
    // One request for the key and one for the base index: the index is taken from a freshly asked
    // key each time.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].handle, kHostHandle);
    EXPECT_EQ(asked[0].View().I32(0), 25);
    EXPECT_EQ(asked[0].View().I32(9), 8);
    // The log holds the record as it was sent, so it shows -1 although the handler has since
    // answered with the key.
    EXPECT_EQ(asked[0].View().I64(13), -1);
    EXPECT_EQ(b->TariffKeyLow, -1);
    EXPECT_EQ(b->TariffKeyHigh, -1);
}

TEST_F(RmtBlankCoreTest, UnansweredKeyRequestGivesNoKeyAndNoBase) {
    TestBlank* b = BlankOf(Create());
    EXPECT_EQ(b->GetTariffKey(), -1);
    EXPECT_EQ(b->GetTariffBaseIndex(), -1);
}

TEST_F(RmtBlankCoreTest, CachedKeyIsAnsweredWithoutAskingTheHost) {
    auto b = MakeUnregistered(kHostHandle);
    host.ClearRecords();
    // The high half 1 and the low half 5 join to 0x1'0000'0005. The blank has a host handle, so it
    // is the cached key and not a missing handle that keeps it from asking.
    EXPECT_EQ(b->GetTariffKey(), std::int64_t(0x1'0000'0005));
    EXPECT_EQ(b->GetTariffBaseIndex(), 1);
    b->SetTariffKeyCache(-1, 0xF);  // only one half -1: still a cached key, base index none
    // The low half -1 fills the lower 32 bits only. Its sign must not spread upwards, or the high
    // half 0xF would be lost and the whole key would read as -1.
    EXPECT_EQ(b->GetTariffKey(), std::int64_t(0xF'FFFF'FFFF));
    EXPECT_EQ(b->GetTariffBaseIndex(), -1);
    EXPECT_TRUE(host.RequestsOf(HR_GET_TARIFF_KEY).empty());
}

// ---- Own values ----

TEST_F(RmtBlankCoreTest, DialAddressListIsKeptPerLetterWithoutRegardToCase) {
    TestBlank* b = BlankOf(Create());
    plugin::tRMTDialAddressList& a = b->GetDialAddressList('a');
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(&b->GetDialAddressList('A'), &a);
    EXPECT_NE(&b->GetDialAddressList('B'), &a);
    // Lists are made on first use, and 'a' and 'A' share one, so three different letters asked for
    // leave two lists.
    EXPECT_EQ(b->DialAddressLists.size(), 2u);
}

// With handle 0 there is nobody to ask, so the getters return the fields. A blank with a host
// handle asks for these three values and, for the two times, overwrites the field.
TEST_F(RmtBlankCoreTest, BlankWithoutHostHandleAnswersFromItsOwnFields) {
    auto b = MakeUnregistered();
    b->OrderNumber = 42;
    b->OrderTime = 1234.5;
    b->HostStamp = 99.25;
    host.ClearRecords();
    EXPECT_EQ(b->GetOrderNumber(), 42);
    EXPECT_EQ(b->GetOrderTime(), 1234.5);
    EXPECT_EQ(b->GetHostStamp(), 99.25);
    EXPECT_TRUE(host.Requests().empty());
}

TEST_F(RmtBlankCoreTest, BaseAnswersOfTheOperationTable) {
    TestBlank* b = BlankOf(Create());
    host.ClearRecords();
    EXPECT_EQ(b->GetCallLetters(), "AB");
    EXPECT_EQ(b->GetReserved40(), 0);
    EXPECT_EQ(b->GetReserved42(), 0);
    EXPECT_EQ(b->GetReserved117(), 0);
    EXPECT_EQ(b->GetNumberKind("123"), 0);
    EXPECT_EQ(b->GetTextItem(0), "Служебный"_w1251);
    EXPECT_EQ(b->GetTextItem(1), "");
    // A negative index gives three NUL characters. The count constructor is needed because a plain
    // "\0\0\0" literal would be read as an empty string.
    EXPECT_EQ(b->GetTextItem(-7), std::string(3, '\0'));
    EXPECT_EQ(b->GetLetterText('A', 1), "");
    EXPECT_TRUE(b->CanExecute());
    b->SetDisplayText("x");
    EXPECT_EQ(b->GetDisplayText(), "x");
    b->SetStatus(5);
    b->SetTag(3);
    b->SetOrderDuration(60);
    b->SetProcTime(10.5);
    b->SetExecTime(11.5);
    EXPECT_EQ(b->GetStatus(), 5);
    EXPECT_EQ(b->GetTag(), 3);
    EXPECT_EQ(b->GetOrderDuration(), 60);
    EXPECT_EQ(b->GetProcTime(), 10.5);
    EXPECT_EQ(b->GetExecTime(), 11.5);
    // Length and code start with values SaveData must not leave behind. The base blank has no
    // data, so it succeeds with zero bytes.
    std::int32_t length = 99;
    std::int32_t code = -1;
    std::uint8_t room[4] = {};
    EXPECT_TRUE(b->SaveData(room, length, &code));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(code, RC_OK);
    // None of these asks the host.
    EXPECT_TRUE(host.Requests().empty());
}

// The empty error text is tried first, so the single request found at the end can only come from
// the second call.
TEST_F(RmtBlankCoreTest, ShowErrorTextSendsOnlyAText) {
    TestBlank* b = BlankOf(Create());
    host.ClearRecords();
    b->ShowErrorText();
    EXPECT_TRUE(host.RequestsOf(HR_SET_DISPLAY_TEXT).empty());
    b->ErrorText = "Нет связи"_w1251;
    b->ShowErrorText();
    const auto sent = host.RequestsOf(HR_SET_DISPLAY_TEXT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].View().ReadChars(13, 257), "Нет связи"_w1251);
}

// ---- The class object ----

TEST_F(RmtBlankCoreTest, ClassObjectAnswersPaymentCodesAndTypeOptionWithoutABlank) {
    // The room in bytes stands at 9 and the codes start at 13. One int32 code needs 4 bytes.
    Message codes(14 + 4);
    codes.I32(9, 4);
    auto reply = host.Send(0, PM_GET_PAYMENT_CODES, codes);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(13), 1800);
    EXPECT_EQ(reply.record.View().I32(9), 4);

    // With no room the request fails, but the field at 9 comes back as the number of bytes needed,
    // so a caller can ask again with a large enough record.
    Message no_room(14);
    no_room.I32(9, 0);
    reply = host.Send(0, PM_GET_PAYMENT_CODES, no_room);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_BAD_RECORD);
    EXPECT_EQ(reply.record.View().I32(9), 4);  // room for the one code it has

    reply = host.Send(0, PM_GET_TYPE_OPTION, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), -1);
}

// This call counts codes, whereas the message above counts bytes: one code here is 4 there.
TEST_F(RmtBlankCoreTest, PaymentCodesWithoutArrayOrRoomAreRefusedWithTheCountOfOne) {
    std::int32_t count = 5;
    // The count claims room for five, but there is no array behind it, so the call is refused and
    // only the count is corrected.
    EXPECT_FALSE(kind.GetPaymentCodes({}, count));
    EXPECT_EQ(count, 1);
    std::int32_t codes[2] = {0, 0};
    count = 2;
    EXPECT_TRUE(kind.GetPaymentCodes(codes, count));
    // The count falls from the room given, 2, to the number written, 1, and the second element is
    // left as it was.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(codes[0], 1800);
    EXPECT_EQ(codes[1], 0);
}

TEST_F(RmtBlankCoreTest, ClassObjectMacroHelpIsTheBaseBlanksHelp) {
    EXPECT_EQ(kind.GetMacroHelp(0), tRMTBlank::GetMacroHelp(0));
    // Without this check two empty texts would satisfy the comparison above.
    EXPECT_FALSE(kind.GetMacroHelp(0).empty());
}

}  // namespace
}  // namespace pt::blank::testing
