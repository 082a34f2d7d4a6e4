// The base blank's requests to the host: the record each one sends, what it takes from
// the answer, and the default it keeps when the host does not answer.
#include <gtest/gtest.h>

#include <string>

#include "src/base/date_time.h"
#include "src/platform/clock.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/plugin/rmt_session.h"
#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {
namespace {

// Gives each test one live blank at a fixed time and a request log that starts empty, so requests
// can be counted exactly.
class RmtBlankRequestsTest : public BlankTest {
protected:
    void SetUp() override {
        now = base::EncodeDateTime({2011, 3, 4, 9, 15, 0, 0});
        platform::SetTestNow(now);
        BlankTest::SetUp();
        reference = Create();
        blank = BlankOf(reference);
        // Construction sends requests of its own, and they would otherwise spoil the counts below.
        host.ClearRecords();
    }
    void TearDown() override {
        BlankTest::TearDown();
        platform::UseSystemClock();
    }
    // The one request of a code; fails the test when there is not exactly one.
    pt::testing::Request Only(std::int32_t code) {
        const auto sent = host.RequestsOf(code);
        EXPECT_EQ(sent.size(), 1u) << "requests of code " << code;
        // An empty request stands in when nothing was sent, because the failed expectation does
        // not stop the test and sent[0] would read past the end.
        return sent.empty() ? pt::testing::Request{} : sent[0];
    }
    // The codes in the order sent, for tests in which the sequence matters.
    std::vector<std::int32_t> Codes() const {
        std::vector<std::int32_t> codes;
        for (const auto& r : host.Requests()) codes.push_back(r.code);
        return codes;
    }

    double now = 0;
    pt_handle reference = 0;
    TestBlank* blank = nullptr;
};

// ---- Values asked of the host with an int32 answer at 9 ----

struct IntQuery {
    const char* name;
    std::int32_t code;
    // A pointer to a member function, so one test body can call each getter on the same blank.
    std::int32_t (tRMTBlank::*ask)();
    // What the getter returns when the host leaves the request unanswered.
    std::int32_t fallback;
};

class RmtBlankIntQueryTest : public RmtBlankRequestsTest, public ::testing::WithParamInterface<IntQuery> {};

TEST_P(RmtBlankIntQueryTest, SendsASize13RecordAndKeepsItsDefaultWhenUnanswered) {
    const IntQuery& q = GetParam();
    EXPECT_EQ((blank->*q.ask)(), q.fallback);
    // Has to come before the second call, which logs another request of the same code.
    const auto sent = Only(q.code);
    EXPECT_EQ(sent.handle, kHostHandle);
    // The size 13 is the int32 answer placed at offset 9: 9 + 4.
    EXPECT_EQ(sent.View().I32(0), 13);

    AnswerInt(q.code, 4321);
    EXPECT_EQ((blank->*q.ask)(), 4321);
}

// The defaults differ: an unanswered tariff error reads as 0, while the order number and the input
// zone read as -1.
INSTANTIATE_TEST_SUITE_P(
    Blank, RmtBlankIntQueryTest,
    ::testing::Values(IntQuery{"OrderNumber", HR_GET_ORDER_NUMBER, &tRMTBlank::GetOrderNumber, -1},
                      IntQuery{"TariffError", HR_GET_TARIFF_ERROR, &tRMTBlank::GetTariffErrorCode, 0},
                      IntQuery{"InputZone", HR_GET_INPUT_ZONE_ID, &tRMTBlank::GetInputZoneId, -1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RmtBlankRequestsTest, HostValuesOneAndThreeFallBackToMinusOne) {
    EXPECT_EQ(blank->GetCurrentOperator(), -1);
    EXPECT_EQ(blank->GetHostValue3(), -1);
    AnswerHostValue(HR_HOST_VALUE_OPERATOR_ID, 12);
    AnswerHostValue(HR_HOST_VALUE_3, 33);
    EXPECT_EQ(blank->GetCurrentOperator(), 12);
    EXPECT_EQ(blank->GetHostValue3(), 33);
}

// ---- Times: the answer, or Now, also becomes the cache ----

TEST_F(RmtBlankRequestsTest, OrderTimeAndStampAreAskedAndCached) {
    // These values match neither the clock nor the host's answers, so the checks below prove that
    // the fields are overwritten and not merely returned.
    blank->OrderTime = 1.0;
    blank->HostStamp = 2.0;
    EXPECT_EQ(blank->GetOrderTime(), now);
    EXPECT_EQ(blank->OrderTime, now);
    EXPECT_EQ(blank->GetHostStamp(), now);
    EXPECT_EQ(blank->HostStamp, now);
    // A double at offset 9 makes 9 + 8 = 17 bytes. Both counts are taken before the handlers are
    // installed and the getters run again.
    EXPECT_EQ(Only(HR_GET_ORDER_TIME).View().I32(0), 17);
    EXPECT_EQ(Only(HR_GET_BLANK_STAMP).View().I32(0), 17);

    host.On(HR_GET_ORDER_TIME, [](pt_handle, const base::RecordView& r) {
        r.SetF64(9, 38000.5);
        return true;
    });
    host.On(HR_GET_BLANK_STAMP, [](pt_handle, const base::RecordView& r) {
        r.SetF64(9, 38001.25);
        return true;
    });
    EXPECT_EQ(blank->GetOrderTime(), 38000.5);
    EXPECT_EQ(blank->OrderTime, 38000.5);
    EXPECT_EQ(blank->GetHostStamp(), 38001.25);
    EXPECT_EQ(blank->HostStamp, 38001.25);
}

// ---- Local number ----

TEST_F(RmtBlankRequestsTest, LocalNumberRecordAndAnswer) {
    EXPECT_EQ(blank->GetLocalNumber(), "");
    const auto sent = Only(HR_GET_LOCAL_NUMBER);
    EXPECT_EQ(sent.handle, kHostHandle);
    // The record has 82 - 13 = 69 bytes from offset 13 on, more than the 64 announced at 9.
    EXPECT_EQ(sent.View().I32(0), 82);
    EXPECT_EQ(sent.View().I32(9), 64);
    EXPECT_EQ(sent.View().U8(13), 0);

    host.On(HR_GET_LOCAL_NUMBER, [](pt_handle, const base::RecordView& r) {
        r.WriteChars(13, 65, "4951234567");
        return true;
    });
    EXPECT_EQ(blank->GetLocalNumber(), "4951234567");
}

TEST_F(RmtBlankRequestsTest, LocalNumberWithoutTerminatorStopsAt65Characters) {
    host.On(HR_GET_LOCAL_NUMBER, [](pt_handle, const base::RecordView& r) {
        // Fills the record to its very end without a NUL. Reading must stop after 65 characters,
        // the 64 announced and one more, and not run through all 69 bytes.
        r.Fill(13, 69, '7');
        return true;
    });
    EXPECT_EQ(blank->GetLocalNumber(), std::string(65, '7'));
}

// ---- Calls, connection, session ----

TEST_F(RmtBlankRequestsTest, CallOfALetterIsTheProxyOfTheHandleTheHostNames) {
    EXPECT_EQ(blank->GetCall('B'), nullptr);
    const auto sent = Only(HR_GET_BLANK_CALL);
    EXPECT_EQ(sent.handle, kHostHandle);
    // The letter takes one byte at 9 and the call's handle four bytes at 10, which makes 14. The
    // handle is sent as 0, so an unanswered request names no call.
    EXPECT_EQ(sent.View().I32(0), 14);
    EXPECT_EQ(sent.View().U8(9), 'B');
    EXPECT_EQ(sent.View().U32(10), 0u);

    host.On(HR_GET_BLANK_CALL, [](pt_handle, const base::RecordView& r) {
        r.SetU32(10, r.U8(9) == 'A' ? 0xCA11 : 0);
        return true;
    });
    plugin::tRMTCall* call = blank->GetCall('A');
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->Handle, 0xCA11u);
    // Asking again for the same handle gives the same proxy object, so pointers to calls can be
    // compared.
    EXPECT_EQ(blank->GetCall('A'), call);
    EXPECT_EQ(blank->GetCall('B'), nullptr);  // the host names no call
    EXPECT_TRUE(blank->HasCall('A'));
    EXPECT_FALSE(blank->HasCall('B'));
    EXPECT_FALSE(blank->IsLetterFree('A'));
    EXPECT_TRUE(blank->IsLetterFree('B'));
    // 'C' has no call either, but it is not one of the blank's call letters "AB", so it does not
    // count as free.
    EXPECT_FALSE(blank->IsLetterFree('C'));
}

// The host names a handle under which a blank is registered. The getter must find that the object
// is no call and return null instead of treating it as one.
TEST_F(RmtBlankRequestsTest, CallHandleThatNamesAnotherKindOfObjectGivesNoCall) {
    const pt_handle other = Create();
    host.On(HR_GET_BLANK_CALL, [other](pt_handle, const base::RecordView& r) {
        r.SetU32(10, other);
        return true;
    });
    EXPECT_EQ(blank->GetCall('A'), nullptr);
}

TEST_F(RmtBlankRequestsTest, ConnectionAndDuplicate) {
    EXPECT_EQ(blank->GetConnection(), nullptr);
    // A blank can be duplicated only while it has no connection, so the answer turns to false once
    // the host names one.
    EXPECT_TRUE(blank->CanDuplicate());
    EXPECT_EQ(host.RequestsOf(HR_GET_BLANK_CONN)[0].View().I32(0), 13);
    AnswerInt(HR_GET_BLANK_CONN, 0xC0);
    plugin::tRMTConn* conn = blank->GetConnection();
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->Handle, 0xC0u);
    EXPECT_FALSE(blank->CanDuplicate());
}

TEST_F(RmtBlankRequestsTest, DuplicateIsTheRegisteredBlankTheHostNames) {
    EXPECT_EQ(blank->Duplicate(), nullptr);
    EXPECT_EQ(Only(HR_DUPLICATE_BLANK).View().I32(0), 13);

    // The copy is registered first, since Duplicate only looks up the reference it is given. The
    // argument 0x0B02 is the copy's host handle, a different number from the reference that Create
    // returns.
    const pt_handle copy = Create(0x0B02);
    AnswerInt(HR_DUPLICATE_BLANK, std::int32_t(copy));
    EXPECT_EQ(blank->Duplicate(), BlankOf(copy));
    AnswerInt(HR_DUPLICATE_BLANK, 0x0B02);  // a host handle is no blank reference
    EXPECT_EQ(blank->Duplicate(), nullptr);
}

TEST_F(RmtBlankRequestsTest, SessionCallIsAskedOfTheBlanksSession) {
    host.On(HR_SESSION_GET_CALL, [](pt_handle handle, const base::RecordView& r) {
        // Names a call only when the session's handle is used, so a request sent under the blank's
        // handle would yield none.
        r.SetU32(9, handle == kSession ? 0xCA22 : 0);
        return true;
    });
    plugin::tRMTSession* session = blank->GetSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Handle, kSession);
    plugin::tRMTCall* call = blank->GetSessionCall();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->Handle, 0xCA22u);

    // Without a session handle there is no session to ask, and both getters return null.
    blank->SessionHandle = 0;
    EXPECT_EQ(blank->GetSession(), nullptr);
    EXPECT_EQ(blank->GetSessionCall(), nullptr);
}

// ---- Record data ----

TEST_F(RmtBlankRequestsTest, ReloadAsksForTheStoredBytesAndLoadsThem) {
    EXPECT_FALSE(blank->ReloadFromHost());
    const auto sent = Only(HR_GET_BLANK_DATA);
    EXPECT_EQ(sent.handle, kHostHandle);
    // Offset 13 leaves 8206 - 13 = 8193 bytes for data. The next test uses that number as its
    // limit.
    ASSERT_EQ(sent.bytes.size(), 8206u);
    EXPECT_EQ(sent.View().I32(9), 2);
    for (std::size_t i = 13; i < 13 + 8192; ++i) ASSERT_EQ(sent.bytes[i], 0) << i;
    // Remembers how many loads there have been, so the checks look at the change and do not depend
    // on what creation loaded.
    const std::size_t loads = blank->loaded.size();

    host.On(HR_GET_BLANK_DATA, [](pt_handle, const base::RecordView& r) {
        // Six characters are written but five announced, so the loaded text ends in the CR without
        // its LF. The count decides the length, not the end of the text.
        r.SetI32(9, 5);
        r.WriteChars(13, 7, "0=12\r\n");
        return true;
    });
    EXPECT_TRUE(blank->ReloadFromHost());
    ASSERT_EQ(blank->loaded.size(), loads + 1);
    EXPECT_EQ(blank->loaded.back(), "0=12\r");
}

TEST_F(RmtBlankRequestsTest, ReloadRefusesAByteCountBeyondTheRecord) {
    host.On(HR_GET_BLANK_DATA, [](pt_handle, const base::RecordView& r) {
        r.SetI32(9, 8194);  // one more than the record holds behind offset 13
        return true;
    });
    // A refused count must load nothing at all, not a shortened text: 13 + 8194 would end one byte
    // behind the record.
    const std::size_t loads = blank->loaded.size();
    EXPECT_FALSE(blank->ReloadFromHost());
    EXPECT_EQ(blank->loaded.size(), loads);

    host.On(HR_GET_BLANK_DATA, [](pt_handle, const base::RecordView& r) {
        r.SetI32(9, 8193);
        return true;
    });
    EXPECT_TRUE(blank->ReloadFromHost());
    // All 8193 bytes are loaded when the count is exactly the limit.
    EXPECT_EQ(blank->loaded.back().size(), 8193u);
}

// A negative count is taken as zero: the reload succeeds with an empty text, and the count must
// not turn into a huge unsigned length.
TEST_F(RmtBlankRequestsTest, ReloadWithANegativeCountLoadsNothing) {
    host.On(HR_GET_BLANK_DATA, [](pt_handle, const base::RecordView& r) {
        r.SetI32(9, -3);
        return true;
    });
    EXPECT_TRUE(blank->ReloadFromHost());
    EXPECT_EQ(blank->loaded.back(), "");
}

// ---- Display text ----

struct DisplayCase {
    std::size_t length;
    std::int32_t announced;
    std::size_t sent;
};

class RmtBlankDisplayTextTest : public RmtBlankRequestsTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(RmtBlankDisplayTextTest, TextIsCutTo256CharactersAndTerminated) {
    const DisplayCase& c = GetParam();
    std::string text;
    // The letters run through the alphabet, so a shifted or wrongly cut text differs from the
    // expected part.
    for (std::size_t i = 0; i < c.length; ++i) text += char('a' + i % 26);
    blank->SendDisplayText(text);
    const auto sent = Only(HR_SET_DISPLAY_TEXT);
    EXPECT_EQ(sent.handle, kHostHandle);
    // Offset 13, 257 bytes for text and terminator, and the int32 at 270 add up to 274.
    ASSERT_EQ(sent.bytes.size(), 274u);
    EXPECT_EQ(sent.View().I32(9), c.announced);
    EXPECT_EQ(sent.View().ReadChars(13, 257), text.substr(0, c.sent));
    EXPECT_EQ(sent.View().U8(13 + c.sent), 0);
    EXPECT_EQ(sent.View().I32(270), 0);
}

INSTANTIATE_TEST_SUITE_P(Blank, RmtBlankDisplayTextTest,
                         ::testing::Values(DisplayCase{3, 4, 3}, DisplayCase{255, 256, 255},
                                           DisplayCase{256, 257, 256}, DisplayCase{257, 256, 256},
                                           DisplayCase{1000, 256, 256}));

TEST_F(RmtBlankRequestsTest, EmptyDisplayTextIsNotSent) {
    blank->SendDisplayText("");
    EXPECT_TRUE(host.Requests().empty());
}

// ---- State changes ----

TEST_F(RmtBlankRequestsTest, ArchiveAndAnnulRecordOperatorAndCloseTimeOnlyWhenTheHostAccepts) {
    AnswerHostValue(HR_HOST_VALUE_OPERATOR_ID, 31);
    double close_time_asked = 0;
    // The handler reads the blank while the request is under way. This is the only moment at which
    // the close time of a refused archive can be seen.
    host.On(HR_ARCHIVE_BLANK, [&](pt_handle, const base::RecordView&) {
        close_time_asked = blank->CloseTime;
        return false;
    });
    EXPECT_FALSE(blank->Archive(0));
    EXPECT_EQ(close_time_asked, now) << "the host reads the closed order";
    EXPECT_EQ(blank->LastOperator, -1);
    // After the refusal the close time is back to 0, so the order counts as open again.
    EXPECT_EQ(blank->CloseTime, 0);
    const auto sent = Only(HR_ARCHIVE_BLANK);
    EXPECT_EQ(sent.handle, kHostHandle);
    EXPECT_FALSE(sent.has_record);

    host.Answer(HR_ANNUL_BLANK, true);
    // Moving the clock one minute on shows that annulling takes a fresh time and does not reuse
    // the one from the refused archive.
    platform::AdvanceTestClock(60'000);
    EXPECT_TRUE(blank->Annul(0));
    EXPECT_EQ(blank->LastOperator, 31);
    EXPECT_GT(blank->CloseTime, now);
    EXPECT_FALSE(Only(HR_ANNUL_BLANK).has_record);
}

// Deferring leaves the order open. The operator is recorded once the host accepts, but CloseTime
// stays 0.
TEST_F(RmtBlankRequestsTest, DeferRecordsTheOperatorButNoCloseTime) {
    AnswerHostValue(HR_HOST_VALUE_OPERATOR_ID, 9);
    EXPECT_FALSE(blank->Defer());
    EXPECT_EQ(blank->LastOperator, -1) << "refused";
    host.Answer(HR_DEFER_BLANK, true);
    EXPECT_TRUE(blank->Defer());
    EXPECT_EQ(blank->LastOperator, 9);
    EXPECT_EQ(blank->CloseTime, 0);
    for (const auto& r : host.RequestsOf(HR_DEFER_BLANK)) EXPECT_FALSE(r.has_record);
}

TEST_F(RmtBlankRequestsTest, ExecuteAndSaveAreTheHostsAnswer) {
    EXPECT_FALSE(blank->Execute());
    EXPECT_FALSE(blank->RequestSave());
    host.Answer(HR_EXECUTE_BLANK, true);
    host.Answer(HR_SAVE_BLANK, true);
    EXPECT_TRUE(blank->Execute());
    EXPECT_TRUE(blank->RequestSave());
    for (const auto& r : host.Requests()) {
        EXPECT_EQ(r.handle, kHostHandle);
        EXPECT_FALSE(r.has_record);
    }
    // Two refused and two accepted calls, one request each: neither method repeats a refused
    // request.
    EXPECT_EQ(host.Requests().size(), 4u);
}

// ---- The session busy bracket ----

TEST_F(RmtBlankRequestsTest, PaymentCodeGoesInsideTheSessionBracket) {
    blank->SendPaymentCode();
    // The order is the point here: the blank's request must lie between begin and end, and those
    // two go to the session's handle, not to the blank's.
    EXPECT_EQ(Codes(), (std::vector<std::int32_t>{HR_SESSION_BEGIN, HR_BLANK_PAYMENT_CODE, HR_SESSION_END}));
    EXPECT_EQ(host.Requests()[0].handle, kSession);
    EXPECT_EQ(host.Requests()[2].handle, kSession);
    const auto& sent = host.Requests()[1];
    EXPECT_EQ(sent.handle, kHostHandle);
    ASSERT_EQ(sent.bytes.size(), 17u);
    // The record names the blank by its own reference, while the request is sent under its host
    // handle. With the code at 13 the size is 9 + 4 + 4 = 17.
    EXPECT_EQ(sent.View().U32(9), reference);
    EXPECT_EQ(sent.View().I32(13), 1800);
}

TEST_F(RmtBlankRequestsTest, BlankValueCarriesItsArgument) {
    blank->SendBlankValue(-42);
    EXPECT_EQ(Codes(), (std::vector<std::int32_t>{HR_SESSION_BEGIN, HR_BLANK_VALUE, HR_SESSION_END}));
    EXPECT_EQ(host.Requests()[1].View().U32(9), reference);
    EXPECT_EQ(host.Requests()[1].View().I32(13), -42);
}

TEST_F(RmtBlankRequestsTest, BracketIsClosedWhenTheHostFailsInside) {
    // Both the begin and the inner request fail with an exception. The inner request is still
    // tried, the end is still sent, and the exception does not reach the caller, so the session is
    // not left busy.
    host.Throw(HR_SESSION_BEGIN);
    host.Throw(HR_BLANK_VALUE);
    blank->SendBlankValue(1);
    EXPECT_EQ(Codes(), (std::vector<std::int32_t>{HR_SESSION_BEGIN, HR_BLANK_VALUE, HR_SESSION_END}));
}

TEST_F(RmtBlankRequestsTest, WithoutASessionThereIsNoBracket) {
    // With no session handle the blank's own request goes out alone.
    blank->SessionHandle = 0;
    blank->SendPaymentCode();
    EXPECT_EQ(Codes(), (std::vector<std::int32_t>{HR_BLANK_PAYMENT_CODE}));
}

// ---- Time warning ----

struct WarningCase {
    std::int32_t max;
    std::optional<std::int32_t> limit;  // unanswered: 30
    std::int32_t talk;
    std::int32_t warn;
};

class RmtBlankTimeWarningTest : public RmtBlankRequestsTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(RmtBlankTimeWarningTest, WarnsOnceFewerThanTheLimitsSecondsAreLeft) {
    const WarningCase& c = GetParam();
    if (c.limit) AnswerHostValue(HR_HOST_VALUE_WARNING_SECONDS, *c.limit);
    // The warning is told to the connection, so the host has to name one first.
    AnswerInt(HR_GET_BLANK_CONN, 0xC0);
    blank->max_duration = c.max;
    blank->talk_duration = c.talk;

    const auto reply = host.Send(reference, PM_TIME_WARNING, Message(13));
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    // The answer is 1 whether or not a warning is due. The warning itself goes only to the
    // connection.
    EXPECT_EQ(reply.record.View().I32(9), 1);
    const auto told = Only(HR_CONN_SET_TIME_WARNING);
    EXPECT_EQ(told.handle, 0xC0u);
    EXPECT_EQ(told.View().I32(0), 13);
    EXPECT_EQ(told.View().I32(9), c.warn);
}

// The last case has a negative maximum, which means no limit. Put through the subtraction, -1 -
// 100000 would be far below 30 and would warn. A maximum of 0 is a real limit with nothing left,
// so it warns at once.
INSTANTIATE_TEST_SUITE_P(Blank, RmtBlankTimeWarningTest,
                         ::testing::Values(WarningCase{100, 30, 70, 0}, WarningCase{100, 30, 71, 1},
                                           WarningCase{100, std::nullopt, 71, 1},
                                           WarningCase{100, std::nullopt, 70, 0}, WarningCase{100, 10, 89, 0},
                                           WarningCase{100, 10, 91, 1}, WarningCase{0, 30, 0, 1},
                                           WarningCase{-1, 30, 100000, 0}));

// With nobody to tell, the message fails and the record is not marked as done.
TEST_F(RmtBlankRequestsTest, TimeWarningWithoutAConnectionFails) {
    const auto reply = host.Send(reference, PM_TIME_WARNING, Message(13));
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_BAD_RECORD);
    EXPECT_EQ(reply.record.Done(), 0);
    EXPECT_TRUE(host.RequestsOf(HR_CONN_SET_TIME_WARNING).empty());
}

TEST_F(RmtBlankRequestsTest, CallEventIsTheCallsCode) {
    // The manager's result is cast down to the call type, and the assertion stops the test if it
    // is not a call.
    auto* call = dynamic_cast<plugin::tRMTCall*>(plugin::GetObjectManager()->GetCallProxy(0xCA11));
    ASSERT_NE(call, nullptr);
    // An unanswered request reads as code 0. The second call passes on the host's 11 unchanged.
    EXPECT_EQ(blank->OnCallEvent(call), 0);
    AnswerInt(HR_CALL_GET_CODE, 11);
    EXPECT_EQ(blank->OnCallEvent(call), 11);
    EXPECT_EQ(host.RequestsOf(HR_CALL_GET_CODE)[0].handle, 0xCA11u);
}

}  // namespace
}  // namespace pt::blank::testing
