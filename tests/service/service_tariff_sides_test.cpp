// The service blank's two tariff sides as the tariff subsystem sees them: what each side's
// open record carries, the completion codes its close record gets on every way a side ends,
// the side-A cancel, stopping a tariffed call, the price queries, and the number side B is
// charged to.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "src/blank/blank_tar_service.h"
#include "tests/service/tariffed_blank_fixture.h"

namespace pt::service::testing {
namespace {

using blank::tBlankTarService;

// Starts from a blank whose two calls are both present. Tests that need one side only take the
// other call away first, since one PM_EVENT_21 tries to open a side for each call present.
class TariffSidesTest : public TariffedBlankTest {
protected:
    void SetUp() override {
        TariffedBlankTest::SetUp();
        // Numbers beginning with 55 convert to 8495...; others stay as they are.
        tariff.convert_prefix = "55";
        // 5551 loses its 55 and gains 8495, giving 849551, and 5559 gives 849559; call A's 1234
        // lacks the prefix and is sent as it is.
        tariff.form1_prefix = "8495";
        tariff.form2_prefix = "55";
        tariff.form3_prefix = "55";
    }

    // Puts the state at offset 9 and requires the blank to accept the message. Sent with 3 to a
    // started service, it makes the later close carry 8 where execution alone gives 9.
    void Event27(std::int32_t state) {
        Message m(14);
        m.I32(9, state);
        EXPECT_TRUE(Send(reference, PM_EVENT_27, m).result);
    }
    // Records a failure with EXPECT because ASSERT cannot be used in a function that returns a
    // value. With no call it returns an empty TariffCall, with several the first, so the test goes
    // on. Callers keep the result in a local for as long as they use its View.
    TariffCall Only(std::int32_t sub_request) {
        const std::vector<TariffCall> calls = TariffCallsOf(sub_request);
        EXPECT_EQ(calls.size(), 1u) << "sub-request " << sub_request;
        return calls.empty() ? TariffCall{} : calls.front();
    }
    TariffCall Last(std::int32_t sub_request) {
        const std::vector<TariffCall> calls = TariffCallsOf(sub_request);
        EXPECT_FALSE(calls.empty()) << "sub-request " << sub_request;
        return calls.empty() ? TariffCall{} : calls.back();
    }

};

// ---- Opening ----

TEST_F(TariffSidesTest, SideBOpensForTheCalledPartyWithTheServiceNotes) {
    call_a.present = false;
    // The open time goes out as a whole second: 0.4 s past kNow must still read as kNow, and the 1
    // ms tolerance is far too small to hide the fraction.
    platform::SetTestNow(kNow + 0.4 * kSecond);
    Send0(PM_EVENT_21);

    const TariffCall open = Only(TR_OPEN_SERVICE);
    const base::RecordView r = open.View();
    ASSERT_EQ(r.Size(), 1328u);
    EXPECT_EQ(r.I32(48), 0);  // called side
    EXPECT_EQ(r.I32(52), 12);
    EXPECT_NEAR(r.F64(56), kNow, kTimeTolerance);
    EXPECT_EQ(r.ReadChars(64, 65), "849551");  // the first destination phone, converted
    EXPECT_EQ(r.ReadChars(133, 1025), "N1,N2");
    EXPECT_EQ(r.I32(1162), 9);
    EXPECT_EQ(r.ReadChars(1190, 65), "5559");  // call B's own number names the service

    ASSERT_NE(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kOpened);
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_18, kCallB), std::vector<std::int32_t>{0});
    // The blank keeps the destination unconverted, while the record above carried 849551.
    EXPECT_EQ(blank->GetExecDestination(), "5551");
    EXPECT_EQ(blank->SideATariff, nullptr);
}

TEST_F(TariffSidesTest, SideAOpensForTheCallingPartyAndAlsoCarriesTheServiceNotes) {
    call_b.present = false;
    Send0(PM_EVENT_21);

    const TariffCall r_call = Only(TR_OPEN_SERVICE);
    const base::RecordView r = r_call.View();
    EXPECT_EQ(r.I32(48), 2);  // caller side
    EXPECT_EQ(r.I32(52), 12);
    EXPECT_EQ(r.ReadChars(64, 65), "1234");  // the local phone: call A's number
    EXPECT_EQ(r.ReadChars(133, 1025), "N1,N2");
    EXPECT_EQ(r.I32(1162), 3);
    EXPECT_EQ(r.ReadChars(1190, 65), "1234");

    ASSERT_NE(blank->SideATariff, nullptr);
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_18, kCallA), std::vector<std::int32_t>{0});
    EXPECT_EQ(blank->SideBTariff, nullptr);
}

TEST_F(TariffSidesTest, ARefusedOpenLeavesNoServiceAndShowsTheTariffError) {
    tariff.open_status = 7;
    tariff.error_text = "нет тарифа"_w1251;
    Send0(PM_EVENT_21);

    // Both calls are present, and the refusal of one side does not keep the other from trying: two
    // requests go out and the error text is shown twice.
    EXPECT_EQ(TariffCallsOf(TR_OPEN_SERVICE).size(), 2u);
    EXPECT_EQ(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->ErrorText, std::string("нет тарифа"_w1251));
    EXPECT_EQ(DisplayTexts(), (std::vector<std::string>(2, std::string("нет тарифа"_w1251))));
    EXPECT_TRUE(host.RequestsOf(HR_CALL_SET_VALUE_18).empty());
    EXPECT_TRUE(blank->GetExecDestination().empty());
}

TEST_F(TariffSidesTest, WithoutTheCallNoSideOpens) {
    call_a.present = false;
    call_b.present = false;
    EXPECT_FALSE(blank->OpenSideATariff());
    EXPECT_FALSE(blank->OpenSideBTariff());
    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
    EXPECT_TRUE(DisplayTexts().empty());
}

// ---- Completion codes ----

enum class Ending {
    DetachAfterTalk,           // code 0, the talk duration and the notes
    ReconnectB,                // superseded: +501
    EndedBeforeStart,          // only created when call B ends: 0 + 501, duration 0, no notes
    ExecutedThenDetached,      // execution tariffing: 9
    StateChangeThenDetached,   // host state change while started: 8
    CallEndedThenReconnected,  // the call's code, then superseded: 17 + 501
    DetachedWhileOnlyCreated,  // a service that never started closes with duration 0, no notes
};

// One way of ending side B and what its single close record must hold. The name becomes the end of
// the test name, so it must be unique and made of letters, digits or underscores.
struct EndingCase {
    const char* name;
    Ending ending;
    std::int32_t code;
    std::int32_t duration;
    const char* notes;
};

class SideBEndingTest : public TariffSidesTest, public ::testing::WithParamInterface<EndingCase> {
protected:
    // Side B opened on connection and started by execution tariffing (state 2).
    void OpenAndExecute() {
        call_a.flag = true;  // execution needs no side A then
        Connect(kCallB);
        Send0(PM_EVENT_25);
        ASSERT_NE(blank->SideBTariff, nullptr);
        ASSERT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kStarted);
    }
    void Run(Ending ending) {
        switch (ending) {
        case Ending::DetachAfterTalk:
            // The duration must be set before the connection: a nonzero one starts the service at
            // once, while without it the service stays only created. The value is read again for
            // the close, which therefore reports 45 and not 30.
            SetTalkDuration(reference, 30);
            Connect(kCallB);
            SetTalkDuration(reference, 45);
            CallNotice(PM_CALL_DETACHED, kCallB);
            break;
        case Ending::ReconnectB:
            SetTalkDuration(reference, 30);
            Connect(kCallB);
            Connect(kCallB);
            break;
        case Ending::EndedBeforeStart:
            Connect(kCallB);
            // The notice carries only the call's handle, so the host's state has to be changed
            // first for the blank to find the call ended.
            call_b.state = 0;
            CallNotice(PM_CALL_STATE_CHANGED, kCallB);
            break;
        case Ending::ExecutedThenDetached:
            OpenAndExecute();
            CallNotice(PM_CALL_DETACHED, kCallB);
            break;
        case Ending::StateChangeThenDetached:
            OpenAndExecute();
            Event27(3);
            CallNotice(PM_CALL_DETACHED, kCallB);
            break;
        case Ending::CallEndedThenReconnected:
            OpenAndExecute();
            call_b.state = 0;
            // The call's own code is set with its state before the notice. It is not lost when the
            // call connects again: the close carries 17 + 501 = 518.
            call_b.code = 17;
            CallNotice(PM_CALL_STATE_CHANGED, kCallB);
            call_b.state = 2;
            Connect(kCallB);
            break;
        case Ending::DetachedWhileOnlyCreated:
            Connect(kCallB);
            SetTalkDuration(reference, 12);
            CallNotice(PM_CALL_DETACHED, kCallB);
            break;
        }
    }
};

TEST_P(SideBEndingTest, ClosesWithItsCompletionCode) {
    const EndingCase& c = GetParam();
    Run(c.ending);
    const std::vector<TariffCall> opens = TariffCallsOf(TR_OPEN_SERVICE);
    const std::vector<TariffCall> closes = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(closes.size(), 1u);
    ASSERT_FALSE(opens.empty());
    const base::RecordView close = closes[0].View();
    // The first service opened is the one closed (ids count up from 501).
    EXPECT_EQ(close.I32(48), 501);
    EXPECT_EQ(close.I32(64), c.code);
    EXPECT_EQ(close.I32(52), c.duration);
    EXPECT_EQ(close.ReadChars(72, 1025), c.notes);
    EXPECT_EQ(close.I32(68), 0);
    // A reconnection opens a fresh service; every other ending leaves none.
    if (opens.size() == 2u) {
        ASSERT_NE(blank->SideBTariff, nullptr);
        EXPECT_EQ(blank->SideBTariff->GetServiceId(), 502);
    } else {
        EXPECT_EQ(blank->SideBTariff, nullptr);
    }
}

// The codes 501 and 518 are 0 and 17 with 501 added. Notes go out when the service had started,
// even with duration 0 as after execution; the two services that were only created close with an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Endings, SideBEndingTest,
    ::testing::Values(EndingCase{"DetachAfterTalk", Ending::DetachAfterTalk, 0, 45, "N1,N2"},
                      EndingCase{"ReconnectB", Ending::ReconnectB, 501, 30, "N1,N2"},
                      EndingCase{"EndedBeforeStart", Ending::EndedBeforeStart, 501, 0, ""},
                      EndingCase{"ExecutedThenDetached", Ending::ExecutedThenDetached, 9, 0, "N1,N2"},
                      EndingCase{"StateChangeThenDetached", Ending::StateChangeThenDetached, 8, 0, "N1,N2"},
                      EndingCase{"CallEndedThenReconnected", Ending::CallEndedThenReconnected, 518, 0, "N1,N2"},
                      EndingCase{"DetachedWhileOnlyCreated", Ending::DetachedWhileOnlyCreated, 0, 0, ""}),
    [](const ::testing::TestParamInfo<EndingCase>& p) { return std::string(p.param.name); });

TEST_F(TariffSidesTest, ReconnectingSideAClosesItsServiceWithTheOffset) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallA));
    ASSERT_NE(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideATariff->GetState(), tBlankTarService::kFinallyRated);
    ASSERT_TRUE(Connect(kCallA));

    const TariffCall close_call = Only(TR_CLOSE_SERVICE);
    const base::RecordView close = close_call.View();
    EXPECT_EQ(close.I32(48), 501);
    // This 501 is the completion code 0 plus the offset for a superseded service; the service id
    // checked above merely has the same value.
    EXPECT_EQ(close.I32(64), 501);
    EXPECT_EQ(close.I32(52), 30);
    // Side A closes without notes although its open record carries N1,N2; a side B service
    // superseded in the same way sends them.
    EXPECT_EQ(close.ReadChars(72, 1025), "");
    ASSERT_NE(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideATariff->GetServiceId(), 502);
}

TEST_F(TariffSidesTest, AClosedSideReportsTheTariffErrorTextWithoutShowingIt) {
    SetTalkDuration(reference, 30);
    Connect(kCallB);
    // The opening's records are dropped and the refusal is set only now, so the service opens
    // normally and the checks below see the close alone. A refused open shows its text; a refused
    // close only stores it in ErrorText.
    host.ClearRecords();
    tariff.close_status = 4;
    CallNotice(PM_CALL_DETACHED, kCallB);

    EXPECT_EQ(TariffCallsOf(TR_CLOSE_SERVICE).size(), 1u);
    EXPECT_EQ(blank->SideBTariff, nullptr);  // the side is free; the order settles the refused close
    EXPECT_EQ(blank->ErrorText, "tariff error");
    EXPECT_TRUE(DisplayTexts().empty());
}

TEST_F(TariffSidesTest, ASideWithoutServiceClosesNothing) {
    CallNotice(PM_CALL_DETACHED, kCallB);
    blank->CloseSideATariff(10, "x", true);
    EXPECT_TRUE(TariffCallsOf(TR_CLOSE_SERVICE).empty());
    EXPECT_TRUE(blank->ErrorText.empty());
}

// ---- Side A cancel ----

TEST_F(TariffSidesTest, CancelClosesSideAOnlyWhileItIsOnlyCreated) {
    call_b.present = false;
    Send0(PM_EVENT_21);
    ASSERT_NE(blank->SideATariff, nullptr);
    // The code goes out as given, 33 without the 501 that superseding adds. The duration is 0
    // because the service never started.
    blank->CancelSideATariff(33);

    const TariffCall close_call = Only(TR_CLOSE_SERVICE);
    const base::RecordView close = close_call.View();
    EXPECT_EQ(close.I32(64), 33);
    EXPECT_EQ(close.I32(52), 0);
    EXPECT_EQ(close.ReadChars(72, 1025), "");
    EXPECT_EQ(blank->SideATariff, nullptr);
    EXPECT_TRUE(blank->ErrorText.empty()) << "an accepted close leaves no tariff error";
}

TEST_F(TariffSidesTest, CancelLeavesAStartedSideAAlone) {
    // The talk duration makes the connection rate the service, which takes it past the created
    // state in which cancelling still closes it.
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallA));
    host.ClearRecords();
    blank->CancelSideATariff(33);
    EXPECT_TRUE(TariffCallsOf(TR_CLOSE_SERVICE).empty());
    EXPECT_NE(blank->SideATariff, nullptr);
}

// ---- Stopping a tariffed call ----

TEST_F(TariffSidesTest, StoppingACallStampsTheServiceWithTheStopTime) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallB));
    const double counters_time = kNow - 60 * kSecond;
    // The last value is a time in days passed as the bits of a double; a cast by value would drop
    // the part of the day. It lies 60 s before kNow, so the stop time that must replace it in the
    // close record cannot be mistaken for it.
    call_b.counters = {4, 5, 600, std::bit_cast<std::int64_t>(counters_time)};
    CallNotice(PM_CALL_DATA_CHANGED, kCallB);

    platform::SetTestNow(kNow + 10 * kSecond);
    // Order matters: the counters arrive before the stop, the stop stamps the service, and the
    // detach then sends the close record. The 600 and 5 survive, while the time becomes kNow + 10
    // s.
    EXPECT_EQ(blank->StopTariffedCall(blank->GetCall('B'), blank->SideBTariff.get()), 1);
    EXPECT_EQ(CountOf(HR_CALL_STOP, kCallB), 1u);
    CallNotice(PM_CALL_DETACHED, kCallB);

    const TariffCall close_call = Only(TR_CLOSE_SERVICE);
    const base::RecordView close = close_call.View();
    EXPECT_EQ(close.I64(1129), 600);
    EXPECT_NEAR(close.F64(1137), kNow + 10 * kSecond, kTimeTolerance);
    EXPECT_EQ(close.I32(1145), 5);
}

TEST_F(TariffSidesTest, StoppingACallWithoutChannelOrConnectionSendsNoStop) {
    plugin::tRMTCall* call = blank->GetCall('B');
    ASSERT_NE(call, nullptr);
    call_b.channel = -4;
    // Channel -4 comes back unchanged, a call in state 0 gives 0 and a null call gives -1, all
    // without a request to the host. The service may be null in each case.
    EXPECT_EQ(blank->StopTariffedCall(call, nullptr), -4);
    call_b.channel = 9;
    call_b.state = 0;
    EXPECT_EQ(blank->StopTariffedCall(call, nullptr), 0);
    EXPECT_EQ(blank->StopTariffedCall(nullptr, nullptr), -1);
    EXPECT_TRUE(host.RequestsOf(HR_CALL_STOP).empty());
}

TEST_F(TariffSidesTest, StoppingAnswersWhatTheHostSaid) {
    plugin::tRMTCall* call = blank->GetCall('B');
    ASSERT_NE(call, nullptr);
    host.Answer(HR_CALL_STOP, false);
    // The refused stop gives 0, the same as a call in state 0, but here the request was sent. The
    // answer alone does not tell the two apart.
    EXPECT_EQ(blank->StopTariffedCall(call, nullptr), 0);
    EXPECT_EQ(CountOf(HR_CALL_STOP, kCallB), 1u);
}

// ---- Price queries ----

TEST_F(TariffSidesTest, ServicesPriceAsksViewAccessFirstAndSendsTheNotes) {
    // The notes survive the catalogue that the new access brings.
    tariff.catalogue = {{1000, "N1", "one"}, {1000, "N2", "two"}};
    EXPECT_TRUE(blank->QueryServicesPrice());

    const TariffCall access_call = Only(TR_ACCOUNT_ACCESS);
    const base::RecordView access = access_call.View();
    EXPECT_EQ(access.I32(56), TR_ACCESS_MODE_VIEW);
    const TariffCall price_call = Only(TR_SERVICES_PRICE);
    const base::RecordView price = price_call.View();
    EXPECT_EQ(price.I32(48), kKeyId);
    EXPECT_EQ(price.I32(52), 12);
    // The price queries take the destination unconverted, whereas the open record sends the same
    // phone as 849551.
    EXPECT_EQ(price.ReadChars(64, 65), "5551");
    EXPECT_EQ(price.ReadChars(133, 1025), "N1,N2");
    EXPECT_EQ(price.I32(1162), 0);
    EXPECT_EQ(price.I32(1166), -1);
    EXPECT_TRUE(blank->ErrorText.empty()) << "an answered query leaves no tariff error";
    EXPECT_TRUE(DisplayTexts().empty());  // not shown in the form
}

TEST_F(TariffSidesTest, ServicesPriceOfAnAccountWithoutAccessIsRefused) {
    // Refused access ends the query before a price is asked, and the method answers false. A
    // refused price, by contrast, still answers true.
    tariff.access_status = 6;
    EXPECT_FALSE(blank->QueryServicesPrice());
    EXPECT_EQ(TariffCallsOf(TR_ACCOUNT_ACCESS).size(), 1u);
    EXPECT_TRUE(TariffCallsOf(TR_SERVICES_PRICE).empty());
    EXPECT_EQ(blank->GetAccountState(), 0);
}

TEST_F(TariffSidesTest, ServicesPriceShowsTheTariffTextInTheForm) {
    ShowBlank(reference);
    host.ClearRecords();
    tariff.services_price_status = 3;
    EXPECT_TRUE(blank->QueryServicesPrice());  // the price itself is not used
    EXPECT_EQ(DisplayTexts(), std::vector<std::string>{"tariff error"});
}

// The fields status and reply_price set what the tariff answers; price and code are what
// GetCallPrice must give back, and asked tells whether a request goes out at all.
struct CallPriceCase {
    const char* name;
    std::int32_t count;
    const char* notes;
    std::int32_t status;
    std::int64_t reply_price;
    bool asked;
    std::int64_t price;
    std::int32_t code;
};

class CallPriceTest : public TariffSidesTest, public ::testing::WithParamInterface<CallPriceCase> {};

TEST_P(CallPriceTest, AnswersThePriceOfOneSecond) {
    const CallPriceCase& c = GetParam();
    tariff.call_price_status = c.status;
    tariff.call_price = c.reply_price;
    // No row expects -5, so a method that leaves the code unwritten fails, even when nothing was
    // asked.
    std::int32_t code = -5;
    EXPECT_EQ(blank->GetCallPrice(c.count, c.notes, &code, kNow + 17 * kSecond), c.price);
    EXPECT_EQ(code, c.code);
    const std::vector<TariffCall> calls = TariffCallsOf(TR_CALL_PRICE);
    ASSERT_EQ(calls.size(), c.asked ? 1u : 0u);
    if (!c.asked) return;
    const base::RecordView r = calls[0].View();
    EXPECT_EQ(r.I32(48), 12);
    EXPECT_EQ(r.I32(52), 0);
    EXPECT_EQ(r.ReadChars(56, 65), "5551");
    EXPECT_EQ(r.ReadChars(125, 1025), c.notes);
    EXPECT_EQ(r.I32(1170), -1);
    EXPECT_EQ(r.I32(1194), 1);
    // 10:10:47 is asked as the minute 10:10, whose middle is 10:10:30.
    EXPECT_NEAR(r.F64(1186), kNow, kTimeTolerance);
}

// A count or a note is enough to ask; with neither, no request goes out. A negative price and a
// refusal both give price 0, and the code parts them: 0 for the former, 1 for the latter, not the
// tariff's own status 4.
INSTANTIATE_TEST_SUITE_P(
    Prices, CallPriceTest,
    ::testing::Values(CallPriceCase{"NothingToPrice", 0, "", 0, 500, false, 0, 0},
                      CallPriceCase{"Calls", 3, "", 0, 25000, true, 25000, 0},
                      CallPriceCase{"NotesOnly", 0, "N1", 0, 700, true, 700, 0},
                      CallPriceCase{"NegativeIsNoPrice", 2, "", 0, -5, true, 0, 0},
                      CallPriceCase{"Refused", 2, "", 4, 500, true, 0, 1}),
    [](const ::testing::TestParamInfo<CallPriceCase>& p) { return std::string(p.param.name); });

TEST_F(TariffSidesTest, CallPriceOfABlankWithoutTariffKeyIsZero) {
    // Without the key even three calls and a note give price 0, code 0 and no request, the same
    // answer as having nothing to price.
    host_tariff_key.reset();
    std::int32_t code = -5;
    EXPECT_EQ(blank->GetCallPrice(3, "N1", &code, kNow), 0);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(TariffCallsOf(TR_CALL_PRICE).empty());
}

// ---- The number side B is charged to ----

enum class CallB { Absent, Flagged, WithoutEntry, Unmarked, Marked };

struct NumberCase {
    const char* name;
    CallB call;
    const char* number;
};

class SideBNumberTest : public TariffSidesTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SideBNumberTest, IsTheCallOrTheFirstDestinationConverted) {
    const NumberCase& c = GetParam();
    call_b.present = c.call != CallB::Absent;
    call_b.flag = c.call == CallB::Flagged;
    // A flagged call gets the same unmarked entry as the Unmarked case, so the flag alone decides
    // between them. WithoutEntry stays as the fixture made it, with no entry set for call B.
    if (c.call == CallB::Flagged || c.call == CallB::Unmarked || c.call == CallB::Marked) {
        plugin::tDialAddress entry = plugin::tDialAddress::Default();
        entry.SetNumberMark(c.call == CallB::Marked ? 1 : 0);
        call_b.dial_entry = entry;
    }
    // Call B's own 5559 counts only when the call is present, not flagged and has an unmarked
    // entry; it gives 849559. Otherwise the first destination 5551 is used, giving 849551.
    EXPECT_EQ(blank->SideBTariffNumber(), c.number);
    EXPECT_EQ(blank->SideBChannel(), c.call == CallB::Absent ? -1 : 9);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SideBNumberTest,
    ::testing::Values(NumberCase{"NoCallB", CallB::Absent, "849551"},
                      NumberCase{"FlaggedCall", CallB::Flagged, "849551"},
                      NumberCase{"NoDialEntry", CallB::WithoutEntry, "849551"},
                      NumberCase{"UnmarkedEntry", CallB::Unmarked, "849559"},
                      NumberCase{"MarkedEntry", CallB::Marked, "849551"}),
    [](const ::testing::TestParamInfo<NumberCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pt::service::testing
