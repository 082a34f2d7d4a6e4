// The blank messages that run one operation each: request fields read, the operation's
// arguments, the answer written, and the requests the operation sends to the host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/base/date_time.h"
#include "src/platform/clock.h"
#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {
namespace {

// Sends one message at a time to a single test blank and checks both sides of it. SetUp freezes
// the clock, creates the blank and then empties the host's request log, so a test sees only the
// traffic its own messages cause. Send delivers a record to the blank; the reply shows what was
// written back, blank->events shows which arguments reached the blank, and host.Requests() shows
// what the host was asked. Tests that need the host to answer must register the answer before they
// call Send.
class BlankOperationsTest : public BlankTest {
protected:
    void SetUp() override {
        now = base::EncodeDateTime({2012, 6, 1, 8, 0, 5, 0});
        // The clock is set before the base SetUp and Create, so everything the blank stamps while
        // it is being made already uses the fixed time.
        platform::SetTestNow(now);
        BlankTest::SetUp();
        reference = Create();
        blank = BlankOf(reference);
        // Drops whatever creation asked of the host. Several tests compare the whole request list
        // or expect it to be empty, and leftovers would break them.
        host.ClearRecords();
    }
    void TearDown() override {
        BlankTest::TearDown();
        // The system clock comes back last, so the base teardown still runs on the test clock and
        // the next fixture does not inherit the frozen time.
        platform::UseSystemClock();
    }
    pt::testing::Reply Send(std::int32_t code, const Message& m) { return host.Send(reference, code, m); }
    // The handle fills bytes 9 to 12, so 13 is the smallest record that holds it. A larger size
    // leaves room for an argument behind the handle, as PM_CALL_CHANGED needs.
    static Message CallRecord(pt_handle call, std::size_t size = 13) {
        Message m(size);
        m.U32(9, call);
        return m;
    }
    // Answers the call requests the history lines use.
    void CallAnswers(std::int32_t channel, std::string caller, std::string info) {
        AnswerInt(HR_CALL_GET_CHANNEL, channel);
        // The text is captured by value because the handler runs later, inside Send, when this
        // function's parameters are gone.
        host.On(HR_CALL_GET_CALLER_NUMBER, [caller](pt_handle, const base::RecordView& r) {
            r.WriteChars(13, 129, caller);
            return true;
        });
        host.On(HR_CALL_GET_INFO, [info](pt_handle, const base::RecordView& r) {
            // The room is the capacity at 9, beyond Size: widen the view as the host may.
            base::RecordView block(r.Data(), std::size_t(r.I32(9)));
            // The field at 9 changes its meaning here: it came in as the capacity and goes back as
            // the number of bytes. The view above has to take the capacity from it before this
            // line overwrites it.
            block.SetI32(9, std::int32_t(info.size()));
            for (std::size_t i = 0; i < info.size(); ++i) block.SetU8(13 + i, std::uint8_t(info[i]));
            return true;
        });
    }
    // Reads one history entry and checks its stamp against the fixture's now. Times count in days,
    // so 0.5 / 86400 is half a second. A missing index fails the expectation but still returns,
    // with whatever text ReadEntry left.
    std::string HistoryText(int index) const {
        double stamp = 0;
        std::string text;
        EXPECT_TRUE(blank->History->ReadEntry(index, stamp, text));
        EXPECT_NEAR(stamp, now, 0.5 / 86400.0);  // stamped with the current time, to the second
        return text;
    }

    double now = 0;
    pt_handle reference = 0;
    TestBlank* blank = nullptr;
};

// ---- Attach and detach history lines ----

TEST_F(BlankOperationsTest, AttachWritesTheLineWithInfoThenTellsTheBlank) {
    // The zero byte in the middle tests where the info text ends: the history line shows only the
    // part before it, and "tail" must not appear.
    CallAnswers(17, "4951112233", std::string("Инф"_w1251) + std::string(1, '\0') + "tail");
    const auto reply = Send(PM_CALL_ATTACHED, CallRecord(0xCA11));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    ASSERT_EQ(blank->History->EntryCount(), 1);
    EXPECT_EQ(HistoryText(0), "Присоединен вызов [Канал=17,АОН=4951112233,Инф.=Инф]"_w1251);
    // The event shows the handle in decimal: 0xCA11 is 51729.
    EXPECT_EQ(blank->events, (std::vector<std::string>{"attached:51729#1"}));
    // The three values are asked of the call in this order.
    std::vector<std::int32_t> codes;
    for (const auto& r : host.Requests()) {
        // The questions go to the attached call's handle, not to the blank's own reference.
        EXPECT_EQ(r.handle, 0xCA11u);
        codes.push_back(r.code);
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{HR_CALL_GET_CHANNEL, HR_CALL_GET_CALLER_NUMBER, HR_CALL_GET_INFO}));
}

// Covers the two ways to have no info: a host that answers nothing, and one that answers with an
// empty text. Both leave the info part out of the line altogether. Without answers the channel
// reads -1 and the caller number is empty, yet the line is still written.
TEST_F(BlankOperationsTest, AttachWithoutInfoAndWithAHostThatDoesNotAnswer) {
    Send(PM_CALL_ATTACHED, CallRecord(0xCA11));
    EXPECT_EQ(HistoryText(0), "Присоединен вызов [Канал=-1,АОН=]"_w1251);

    CallAnswers(3, "123", "");
    platform::AdvanceTestClock(1000);
    // HistoryText compares stamps with now, so it must follow the moved clock or the second entry
    // would be checked against the old time.
    now = platform::Now();
    Send(PM_CALL_ATTACHED, CallRecord(0xCA12));
    EXPECT_EQ(HistoryText(1), "Присоединен вызов [Канал=3,АОН=123]"_w1251);
}

// The detach line carries the channel and the caller number only. An info answer is prepared on
// purpose, and the last check shows that it is not even asked for.
TEST_F(BlankOperationsTest, DetachWritesItsLineThenTellsTheBlank) {
    CallAnswers(5, "777", "ignored");
    const auto reply = Send(PM_CALL_DETACHED, CallRecord(0xCA11));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(HistoryText(0), "Отсоединен вызов [Канал=5,АОН=777]"_w1251);
    EXPECT_EQ(blank->events, (std::vector<std::string>{"detached:51729#1"}));
    EXPECT_TRUE(host.RequestsOf(HR_CALL_GET_INFO).empty());
}

TEST_F(BlankOperationsTest, CallMessagesPassTheCallProxyOfTheHandle) {
    // Size 17 is the 13 bytes of the plain call record plus the 32-bit argument at 13. The value
    // -9 shows that it arrives signed.
    Message changed = CallRecord(0xCA11, 17);
    changed.I32(13, -9);
    Send(PM_CALL_CHANGED, changed);
    Send(PM_CALL_DATA_CHANGED, CallRecord(0xCA12));
    Send(PM_CALL_STATE_CHANGED, CallRecord(0xCA13));
    Send(PM_CALL_EVENT_2D, CallRecord(0xCA14));
    // The handles 0xCA11 to 0xCA14 print as 51729 to 51732, so each event can be matched to the
    // message that caused it.
    EXPECT_EQ(blank->events, (std::vector<std::string>{"changed:51729,-9", "data:51730", "state:51731", "2D:51732"}));
    // A call the plug-in had not seen gets a proxy.
    auto* proxy = dynamic_cast<plugin::tRMTCall*>(plugin::GetObjectManager()->FindObject(0xCA14));
    ASSERT_NE(proxy, nullptr);
}

// The host is asked for the call's code once, but its answer 12 goes nowhere: the reply still
// holds the handle that was sent at 9.
TEST_F(BlankOperationsTest, CallEventDropsTheCallsCode) {
    AnswerInt(HR_CALL_GET_CODE, 12);
    const auto reply = Send(PM_CALL_EVENT, CallRecord(0xCA11));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U32(9), 0xCA11u);  // nothing is answered at 9
    EXPECT_EQ(host.RequestsOf(HR_CALL_GET_CODE).size(), 1u);
}

// The answer is written over the handle, in the same four bytes at 9, so a caller that still needs
// the handle must keep its own copy.
TEST_F(BlankOperationsTest, CallQuestionsAnswerAtNine) {
    auto reply = Send(PM_CALL_CONNECTED, CallRecord(0xCA11));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 1);
    reply = Send(PM_CAN_USE_CALL, CallRecord(0xCA11));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 1);
    EXPECT_EQ(blank->events.back(), "canuse:51729");
}

// ---- Letters ----

TEST_F(BlankOperationsTest, LetterQuestions) {
    // The letter takes only the byte at 9, but the answer is a 32-bit value at the same place. The
    // record therefore needs 13 bytes and not 10.
    Message m(13);
    m.U8(9, 'B');
    auto reply = Send(PM_IS_LETTER_ENABLED, m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 1);

    // With no handler registered the host names no call for the letter, and the answer is 0 while
    // the message itself still succeeds.
    reply = Send(PM_HAS_CALL, m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 0);
    EXPECT_EQ(host.RequestsOf(HR_GET_BLANK_CALL).back().View().U8(9), 'B');

    host.On(HR_GET_BLANK_CALL, [](pt_handle, const base::RecordView& r) {
        // In this request the letter stays at 9 and the call handle comes back right behind it, at
        // 10. A handle there turns the answer into 1.
        r.SetU32(10, 0xCA11);
        return true;
    });
    EXPECT_EQ(Send(PM_HAS_CALL, m).record.View().I32(9), 1);
}

TEST_F(BlankOperationsTest, SimpleAnswersOfTheBaseBlank) {
    struct Case {
        std::int32_t code;
        std::int32_t answer;
    };
    for (Case c : {Case{PM_IS_AVAILABLE, 1}, Case{PM_CAN_ARCHIVE, 1}, Case{PM_CAN_ANNUL, 1}, Case{PM_CAN_DEFER, 1},
                   Case{PM_EVENT_20, 1}, Case{PM_EVENT_24, 1}, Case{PM_GET_AUX_VALUE, 0},
                   Case{PM_GET_AUX_CODE, -2}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.code);
        Message m(13);
        // The field starts with a value that none of the cases expects, so an expected 0 proves
        // that an answer was written and not merely that the field was blank.
        m.I32(9, 0x55555555);
        const auto reply = Send(c.code, m);
        EXPECT_TRUE(reply.result);
        EXPECT_EQ(reply.code, RC_OK);
        EXPECT_EQ(reply.record.View().I32(9), c.answer);
    }
    // All eight answers come from the blank itself, without a question to the host.
    EXPECT_TRUE(host.Requests().empty());
}

// ---- Events with arguments ----

TEST_F(BlankOperationsTest, EventArgumentsReachTheBlank) {
    Message e17(13);
    // The values are picked for their width and sign: -5 needs a signed read, 200 would turn
    // negative as a signed byte, and 70000 would be cut if it passed through 16 bits.
    e17.I32(9, -5);
    Message e26(13);
    e26.U8(9, 200);
    Message e27(14);
    e27.I32(9, 70000).U8(13, 1);
    EXPECT_TRUE(Send(PM_EVENT_17, e17).result);
    EXPECT_TRUE(Send(PM_EVENT_26, e26).result);
    EXPECT_TRUE(Send(PM_EVENT_27, e27).result);
    EXPECT_EQ(blank->events, (std::vector<std::string>{"17:-5", "26:200", "27:70000,1"}));
}

TEST_F(BlankOperationsTest, IntListPassesItsValuesAndHighestIndex) {
    // The count stands at 14 and the values follow from 18, four bytes each, so three values end
    // at 18 + 3 * 4 = 30, the size of the record.
    Message m(30);
    m.I32(9, 4).U8(13, 1).I32(14, 3).I32(18, 10).I32(22, -20).I32(26, 30);
    auto reply = Send(PM_INT_LIST, m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);

    Message empty(22);
    empty.I32(9, 2).U8(13, 0).I32(14, 0);
    EXPECT_TRUE(Send(PM_INT_LIST, empty).result);
    // The blank gets the highest index, not the count: three values give 2, and an empty list
    // gives -1.
    EXPECT_EQ(blank->events, (std::vector<std::string>{"list:4,1,2:10;-20;30;", "list:2,0,-1:"}));
}

TEST_F(BlankOperationsTest, IntListCountingMoreValuesThanTheRecordHoldsIsTooSmall) {
    // From 18 to the end at 25 there are 7 bytes, enough for one value, so a count of 2 already
    // needs 26. The large counts guard the arithmetic: 0x40000000 * 4 is 2^32, which becomes 0 in
    // 32 bits and would seem to fit. The -1 must not pass as a small count.
    for (std::int32_t count : {2, 3, -1, 0x40000000, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        Message m(25);  // room for one value and three stray bytes
        m.I32(14, count);
        const auto reply = Send(PM_INT_LIST, m);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
    }
    EXPECT_TRUE(blank->events.empty());
    Message one(22);
    // The smallest record that holds one value: 18 + 4 = 22.
    one.I32(14, 1).I32(18, 99);
    EXPECT_TRUE(Send(PM_INT_LIST, one).result);
}

// ---- Dial addresses ----

TEST_F(BlankOperationsTest, DialAddressesCopyTheListImageOfTheLetter) {
    plugin::tDialAddress first = plugin::tDialAddress::Default();
    first.SetNumber("5551");
    plugin::tDialAddress second = plugin::tDialAddress::Default();
    second.SetNumber("5552");
    // Both calls for 'B' must reach the same list, since the reply is expected to count two
    // addresses.
    blank->GetDialAddressList('B').Add(first);
    blank->GetDialAddressList('B').Add(second);

    // The record holds the letter at 9, the count at 10 and then slots of 401 bytes from 14. The
    // size 4425 is 14 + 11 * 401, so eleven slots travel whatever the count says.
    Message m(4425);
    // The list was filled under 'B' and is asked for with 'b', so the lookup has to ignore the
    // letter's case.
    m.U8(9, 'b');
    // The filler makes unwritten bytes visible. The whole image must be copied, unused slots
    // included, or 0xEE would survive in the tail checked below.
    for (std::size_t i = 10; i < 4425; ++i) m.U8(i, 0xEE);
    const auto reply = Send(PM_GET_DIAL_ADDRESSES, m);
    EXPECT_TRUE(reply.result);
    const auto view = reply.record.View();
    EXPECT_EQ(view.I32(10), 2);
    plugin::tDialAddress at14;
    at14.ReadFrom(view, 14);
    plugin::tDialAddress at415;
    at415.ReadFrom(view, 415);
    EXPECT_EQ(at14, first);
    EXPECT_EQ(at415, second);
    // Unused slots travel as they are in memory: zero in a new list.
    for (std::size_t i = 14 + 2 * 401; i < 4425; ++i) ASSERT_EQ(view.U8(i), 0) << i;
}

TEST_F(BlankOperationsTest, DialAddressesOfALetterWithoutAListGiveAnEmptyNewList) {
    Message m(4425);
    // The 77 stands where the count is answered, so reading 0 afterwards shows that the empty list
    // really was written.
    m.U8(9, 'A').I32(10, 77);
    const auto reply = Send(PM_GET_DIAL_ADDRESSES, m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(10), 0);
    // Asking is enough to create the list: the blank holds one afterwards, although nothing was
    // added to it.
    EXPECT_EQ(blank->DialAddressLists.size(), 1u);
}

// ---- Numbers and texts ----

TEST_F(BlankOperationsTest, ResolveNumberOfTheBaseReturnsTheNumberTwice) {
    // Each text takes a length byte and 64 characters, 65 bytes in all. The three fields start at
    // 9, 74 and 139, and the last one ends at 204.
    Message m(204);
    m.LenText(9, 64, "84951234567");
    const auto reply = Send(PM_RESOLVE_NUMBER, m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().ReadLenText(74, 64), "84951234567");
    EXPECT_EQ(reply.record.View().ReadLenText(139, 64), "84951234567");
}

TEST_F(BlankOperationsTest, ResolveNumberPutsTheSecondTextAt74AndTheFirstAt139CutTo64) {
    // Three texts with a long second one show the order and the cut: the second goes to 74,
    // shortened from 70 to 64 characters, the first goes to 139, and the third is not used.
    blank->resolved = std::vector<std::string>{"first", std::string(70, 's'), "third"};
    Message m(204);
    m.LenText(9, 64, "1");
    const auto reply = Send(PM_RESOLVE_NUMBER, m);
    EXPECT_EQ(reply.record.View().ReadLenText(74, 64), std::string(64, 's'));
    EXPECT_EQ(reply.record.View().ReadLenText(139, 64), "first");
}

TEST_F(BlankOperationsTest, TextItems) {
    struct Case {
        std::int32_t index;
        std::string text;
    };
    // Index 1 is a known item with an empty text. The indexes outside the list, 2 and -1, give
    // three zero bytes instead, which is a text of length 3 and not an empty one.
    for (const Case& c : {Case{0, std::string("Служебный"_w1251)}, Case{1, ""}, Case{2, std::string(3, '\0')},
                          Case{-1, std::string(3, '\0')}}) {
        SCOPED_TRACE(c.index);
        Message m(114);
        // The byte at 13 is the answer's length. Presetting it to 0xEE means that even an empty
        // answer has to be written to pass.
        m.I32(9, c.index).U8(13, 0xEE);
        const auto reply = Send(PM_GET_TEXT_ITEM, m);
        EXPECT_TRUE(reply.result);
        EXPECT_EQ(reply.record.View().ReadLenText(13, 100), c.text);
    }
}

TEST_F(BlankOperationsTest, LetterTextOfTheBaseIsEmpty) {
    Message m(119);
    m.I32(9, 2).U8(13, 'A').U8(14, 9);
    const auto reply = Send(PM_GET_LETTER_TEXT, m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().U8(14), 0);
}

// ---- Record data ----

TEST_F(BlankOperationsTest, BlankDataOfTheBaseIsEmpty) {
    Message m(40);
    // The data area starts at 13, so a room of 27 ends exactly at the record's 40 bytes and is
    // accepted.
    m.I32(9, 27);
    const auto reply = Send(PM_GET_BLANK_DATA, m);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().I32(9), 0);
}

TEST_F(BlankOperationsTest, BlankDataRoomBeyondTheRecordIsRefused) {
    // A room of 28 ends one byte past the record, at 41. The other two guard the check itself: -1
    // is negative, and 0x7FFFFFFF + 13 overflows 32 bits.
    for (std::int32_t room : {28, -1, 0x7FFFFFFF}) {
        Message m(40);
        m.I32(9, room);
        const auto reply = Send(PM_GET_BLANK_DATA, m);
        EXPECT_FALSE(reply.result);
        EXPECT_EQ(reply.code, RC_RECORD_TOO_SMALL);
        // A room the record cannot hold is handed back unchanged, so the field at 9 must not be
        // read as a needed length in this case.
        EXPECT_EQ(reply.record.View().I32(9), room);
    }
}

// ---- Status changes ----

struct StatusChange {
    const char* name;
    std::int32_t message;
    std::int32_t request;
    std::optional<bool> TestBlank::*refusal;
};

class BlankStatusChangeTest : public BlankOperationsTest, public ::testing::WithParamInterface<StatusChange> {};

// A refusal is a normal answer, not an error: the message succeeds with RC_OK and only the 0 at 9
// tells the caller. The blank must decide before it turns to the host, so no request may have been
// sent.
TEST_P(BlankStatusChangeTest, RefusedChangeAnswersZeroAndAsksNothing) {
    const StatusChange& c = GetParam();
    blank->*c.refusal = false;
    const auto reply = Send(c.message, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_EQ(reply.record.View().I32(9), 0);
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_EQ(blank->LastOperator, -1);
}

// Runs the same change twice, first with a host that does not accept it and then with one that
// does. The operator is recorded only after the host has agreed, so LastOperator stays -1 after
// the first round and becomes 44 after the second.
TEST_P(BlankStatusChangeTest, AllowedChangeAnswersTheHostsResult) {
    const StatusChange& c = GetParam();
    AnswerHostValue(HR_HOST_VALUE_OPERATOR_ID, 44);
    auto reply = Send(c.message, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 0);
    ASSERT_EQ(host.RequestsOf(c.request).size(), 1u);
    EXPECT_EQ(blank->LastOperator, -1) << "the host refused";

    host.Answer(c.request, true);
    reply = Send(c.message, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 1);
    EXPECT_EQ(blank->LastOperator, 44);
}

INSTANTIATE_TEST_SUITE_P(
    Blank, BlankStatusChangeTest,
    ::testing::Values(StatusChange{"Archive", PM_ARCHIVE, HR_ARCHIVE_BLANK, &TestBlank::can_archive},
                      StatusChange{"Annul", PM_ANNUL, HR_ANNUL_BLANK, &TestBlank::can_annul},
                      StatusChange{"Defer", PM_DEFER, HR_DEFER_BLANK, &TestBlank::can_defer}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pt::blank::testing
