// How the service blank's tariff sides follow the host's events, seen from the exchange:
// the periodic tick, calls attaching, connecting, changing and ending, the release of calls
// that changed state, the execution events 21, 25 and 26, the re-dial on a time warning,
// and a tariff subsystem that refuses one request after another.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "src/blank/blank_tar_service.h"
#include "tests/service/tariffed_blank_fixture.h"

namespace pt::service::testing {
namespace {

using blank::tBlankTarService;

// Drives a service blank through host messages and judges it by what the fake exchange recorded:
// tariff requests, call and connection requests, and the form's log. A test first sets the fake's
// inputs (calls, talk duration, connection state, host values, tariff statuses), then sends an
// event, and reads the requests back by byte offset. Records pile up until host.ClearRecords(), so
// tests clear them between preparing a state and the step under test. Services get ids in order of
// opening, 501 and then 502, which is how the tests tell the two sides apart.
class TariffEventsTest : public TariffedBlankTest {
protected:
    void Event26(std::uint8_t value) {
        // The value travels as one byte at offset 9, where the other messages built here also put
        // their first field.
        Message m(13);
        m.U8(9, value);
        EXPECT_TRUE(Send(reference, PM_EVENT_26, m).result);
    }
    // Side B created on call B's connection (talk duration 0) and started by execution
    // tariffing; call A's flag lets execution go on without side A.
    void StartSideBByExecution() {
        // Without the flag, execution needs a side A service; with none open it would release the
        // connection and leave side B unstarted, as the case NoSideAForAnUnflaggedCallA shows.
        call_a.flag = true;
        Connect(kCallB);
        Send0(PM_EVENT_25);
        // The ASSERT macros return from the enclosing function, so this helper has to be void, and
        // a failure here ends the helper rather than the test that called it.
        ASSERT_NE(blank->SideBTariff, nullptr);
        ASSERT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kStarted);
    }
    // Reads the service id at offset 48 of each rate request. Order and repeats are kept, so a
    // comparison also checks which side was rated first.
    std::vector<std::int32_t> RatedServiceIds() const {
        std::vector<std::int32_t> ids;
        for (const TariffCall& call : TariffCallsOf(TR_RATE_SERVICE)) ids.push_back(call.View().I32(48));
        return ids;
    }
    // Collects the number at offset 64 of each identify request, in the order sent; an empty
    // result means that nothing was identified.
    std::vector<std::string> IdentifiedNumbers() const {
        std::vector<std::string> numbers;
        for (const TariffCall& call : TariffCallsOf(TR_IDENTIFY)) numbers.push_back(call.View().ReadChars(64, 33));
        return numbers;
    }
    // Call A cleared during talk with host value 104 set: the order archives itself.
    void ClearCallAWhereTheHostArchives() {
    host_values[HR_HOST_VALUE_104] = 1;
    connection_state = 1;
    SetTalkDuration(reference, 15);
    call_a.code = 0;
    // The notice names only the call. Its code, the talk duration and the host value have to be in
    // place beforehand, because the blank reacts while the notice is delivered.
    CallNotice(PM_CALL_STATE_CHANGED, kCallA);
    }
    // Counts the log lines equal to the entry as a whole; a line that merely contains it does not
    // count.
    std::size_t FormLogCount(const std::string& entry) const {
        std::size_t count = 0;
        for (const std::string& line : Form().log) count += line == entry ? 1 : 0;
        return count;
    }

};

// ---- The tick ----

struct TickCase {
    const char* name;
    std::int32_t interval;
    // Talk durations, in seconds from 0 to 130, at which a tick is expected to send a rating.
    std::vector<std::int32_t> rated_at;
};

class TickTest : public TariffEventsTest, public ::testing::WithParamInterface<TickCase> {};

// Sends one tick for each second of talk and notes the seconds that produced a rating. With an
// interval of 60 these are 1, 61 and 121: the first second of each interval begun, not its end.
TEST_P(TickTest, RatesOneSecondIntoEachInterval) {
    tariff.rate_interval = GetParam().interval;
    StartSideBByExecution();
    // Starting by execution already rated the notes, so that request is dropped before the ticks
    // are counted.
    host.ClearRecords();
    std::vector<std::int32_t> rated_at;
    // 130 seconds reach into the third interval of both 60 and 50, so a rule that worked only for
    // the first interval would be noticed.
    for (std::int32_t duration = 0; duration <= 130; ++duration) {
        SetTalkDuration(reference, duration);
        // Requests accumulate over the loop, so a tick has rated exactly when the count grew.
        const std::size_t before = TariffCallsOf(TR_RATE_SERVICE).size();
        Send0(PM_TICK);
        if (TariffCallsOf(TR_RATE_SERVICE).size() > before) {
            rated_at.push_back(duration);
            // The call is copied into a named variable so that it lives as long as the view taken
            // from it.
            const TariffCall rate_call = TariffCallsOf(TR_RATE_SERVICE).back();
            const base::RecordView rate = rate_call.View();
            EXPECT_EQ(rate.I32(52), duration);
            EXPECT_EQ(rate.U8(64), 0);  // interim
            // Each interim rating carries the full list of notes again, not only those added since
            // the last one.
            EXPECT_EQ(rate.ReadChars(73, 1025), "N1,N2");
        }
    }
    // Comparing the whole list also catches a rating at a second where none is due.
    EXPECT_EQ(rated_at, GetParam().rated_at);
}

// At 50 seconds the ratings fall on 1, 51 and 101; the next, 151, lies beyond the loop. Intervals
// of 5 and 0 both switch the periodic rating off.
INSTANTIATE_TEST_SUITE_P(Intervals, TickTest,
                         ::testing::Values(TickCase{"Minute", 60, {1, 61, 121}},
                                           TickCase{"FiftySeconds", 50, {1, 51, 101}},
                                           TickCase{"FiveSecondsIsTooOften", 5, {}},
                                           TickCase{"NoInterval", 0, {}}),
                         [](const ::testing::TestParamInfo<TickCase>& p) { return std::string(p.param.name); });

// A tick rates a service only once it has been started. At 61 seconds a rating is due, yet only
// 501 gets one, because 502 was opened without talk and never started.
TEST_F(TariffEventsTest, TickRatesBothSidesAndLeavesCreatedOnesAlone) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallA));  // side A started and rated: 501
    // The duration goes back to 0 so that call B's connection opens its service without starting
    // it.
    SetTalkDuration(reference, 0);
    Connect(kCallB);  // side B only created: 502
    host.ClearRecords();
    SetTalkDuration(reference, 61);
    Send0(PM_TICK);
    EXPECT_EQ(RatedServiceIds(), std::vector<std::int32_t>{501});
    // Side A is rated without notes; in these tests the notes go with side B.
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).at(0).View().ReadChars(73, 1025), "");
}

struct TalkInfoCase {
    const char* name;
    bool shown;
    std::int32_t duration;  // 61 rates, 62 does not
    // State of the blank's connection; nullopt means that there is no connection.
    std::optional<std::int32_t> connection;
    bool talk_info;
};

class TickTalkInfoTest : public TariffEventsTest, public ::testing::WithParamInterface<TalkInfoCase> {};

// The talk info is refreshed when the form is shown and either this tick rated or the connection
// state is 1. At 62 seconds no rating is due, so those cases depend on the connection alone.
TEST_P(TickTalkInfoTest, RefreshesTheFormWhenRatedOrTalking) {
    const TalkInfoCase& c = GetParam();
    StartSideBByExecution();
    if (c.shown) ShowBlank(reference);
    SetTalkDuration(reference, c.duration);
    connection_state = c.connection;
    host.ClearRecords();
    // Cleared after the blank is shown, so that only what the tick writes is counted.
    Form().log.clear();
    Send0(PM_TICK);
    EXPECT_EQ(FormLogCount("talkinfo"), c.talk_info ? 1u : 0u);
    if (!c.shown) {
        // With no form to refresh, the tick does not even ask the host for the connection.
        EXPECT_TRUE(host.RequestsOf(HR_GET_BLANK_CONN).empty());
    }
}

// The two NotShown cases repeat a rating second and a talking connection, each enough for a shown
// form, to prove that neither matters while the form is hidden.
INSTANTIATE_TEST_SUITE_P(
    Form, TickTalkInfoTest,
    ::testing::Values(TalkInfoCase{"ShownAndRated", true, 61, std::nullopt, true},
                      TalkInfoCase{"ShownAndTalking", true, 62, 1, true},
                      TalkInfoCase{"ShownOtherConnectionState", true, 62, 0, false},
                      TalkInfoCase{"ShownWithoutConnection", true, 62, std::nullopt, false},
                      TalkInfoCase{"NotShownRated", false, 61, 1, false},
                      TalkInfoCase{"NotShownTalking", false, 62, 1, false}),
    [](const ::testing::TestParamInfo<TalkInfoCase>& p) { return std::string(p.param.name); });

// ---- Connection of the calls ----

TEST_F(TariffEventsTest, CallBConnectingWithoutTalkOnlyCreatesSideBAndExecutionStartsIt) {
    // Without talk the connection succeeds but stops after opening: the service waits in kOpened
    // until execution starts it.
    EXPECT_TRUE(Connect(kCallB));
    EXPECT_EQ(TariffCallsOf(TR_OPEN_SERVICE).size(), 1u);
    EXPECT_TRUE(TariffCallsOf(TR_START_SERVICE).empty());
    ASSERT_NE(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kOpened);

    call_a.flag = true;
    // The fraction is dropped: an event at 5.3 seconds past kNow must report 5 seconds in both
    // time fields below.
    platform::SetTestNow(kNow + 5.3 * kSecond);
    Send0(PM_EVENT_25);
    const std::vector<TariffCall> starts = TariffCallsOf(TR_START_SERVICE);
    ASSERT_EQ(starts.size(), 1u);
    const base::RecordView start = starts[0].View();
    EXPECT_EQ(start.I32(48), 501);
    EXPECT_NEAR(start.F64(52), kNow + 5 * kSecond, kTimeTolerance);  // no start flag: now
    // Call B's channel; a side A start has 3 in this field.
    EXPECT_EQ(start.I32(60), 9);
    EXPECT_NEAR(start.F64(68), kNow + 5 * kSecond, kTimeTolerance);
    EXPECT_EQ(start.ReadChars(80, 65), "5551");
    EXPECT_EQ(start.ReadChars(149, 1025), "N1,N2");
    EXPECT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kStarted);
    // Successful execution sets the side's code to 9. It only happens to equal the channel number
    // above: side A gets the code 9 too, although its channel is 3.
    EXPECT_EQ(blank->SideBCode, 9);
    EXPECT_TRUE(host.RequestsOf(HR_CONN_RELEASE).empty());
}

// A connection during talk opens, starts and finally rates its own side in one go, then rates the
// other side again. The durations differ, 30 and then 40, so the second rating of side A can be
// seen to use the current talk.
TEST_F(TariffEventsTest, CallBConnectingDuringTalkStartsAndRatesBothSidesFinally) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallA));  // side A: 501, finally rated
    host.ClearRecords();
    SetTalkDuration(reference, 40);
    EXPECT_TRUE(Connect(kCallB));

    const TariffCall start_call = TariffCallsOf(TR_START_SERVICE).at(0);
    const base::RecordView start = start_call.View();
    EXPECT_EQ(start.I32(48), 502);
    EXPECT_EQ(start.F64(52), -1.0);  // started by the connection itself
    EXPECT_EQ(start.I32(60), 9);
    EXPECT_NEAR(start.F64(68), kNow, kTimeTolerance);
    EXPECT_EQ(start.ReadChars(149, 1025), "N1,N2");

    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0].View().I32(48), 502);
    EXPECT_EQ(rates[0].View().I32(52), 40);
    // The byte at offset 64 tells the two kinds of rating apart: 1 is final, 0 is interim as on a
    // tick or an execution event.
    EXPECT_EQ(rates[0].View().U8(64), 1);
    EXPECT_EQ(rates[0].View().ReadChars(73, 1025), "N1,N2");
    // Side A is rated again, finally and forced, although nothing changed for it.
    EXPECT_EQ(rates[1].View().I32(48), 501);
    EXPECT_EQ(rates[1].View().I32(52), 40);
    EXPECT_EQ(rates[1].View().U8(64), 1);
    EXPECT_EQ(rates[1].View().ReadChars(73, 1025), "");
    EXPECT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kFinallyRated);
}

// The mirror of the previous test: with side B already rated, call A's connection first has its
// number identified, then opens, starts and rates side A as 502, and last rates side B again.
TEST_F(TariffEventsTest, CallAConnectingIdentifiesAChangedLocalPhoneAndRatesSideB) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallB));  // side B: 501, finally rated
    host.ClearRecords();
    EXPECT_TRUE(Connect(kCallA));

    EXPECT_EQ(IdentifiedNumbers(), std::vector<std::string>{"1234"});
    const TariffCall open_call = TariffCallsOf(TR_OPEN_SERVICE).at(0);
    const base::RecordView open = open_call.View();
    EXPECT_EQ(open.I32(48), 2);
    const TariffCall start_call = TariffCallsOf(TR_START_SERVICE).at(0);
    const base::RecordView start = start_call.View();
    EXPECT_EQ(start.I32(48), 502);
    EXPECT_EQ(start.F64(52), -1.0);
    EXPECT_EQ(start.I32(60), 3);
    EXPECT_EQ(start.ReadChars(80, 65), "1234");
    EXPECT_EQ(start.ReadChars(149, 1025), "");
    // The side that just connected is rated first, so the order here is 502 before 501.
    EXPECT_EQ(RatedServiceIds(), (std::vector<std::int32_t>{502, 501}));
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).at(1).View().ReadChars(73, 1025), "N1,N2");
}

// Call A's number equals the local one, so there is nothing to identify, but the service is opened
// all the same.
TEST_F(TariffEventsTest, CallAConnectingWithTheLocalNumberIdentifiesNothing) {
    local_number = "1234";
    EXPECT_TRUE(Connect(kCallA));
    EXPECT_TRUE(TariffCallsOf(TR_IDENTIFY).empty());
    EXPECT_EQ(TariffCallsOf(TR_OPEN_SERVICE).size(), 1u);
    EXPECT_TRUE(TariffCallsOf(TR_START_SERVICE).empty());  // no talk yet
}

TEST_F(TariffEventsTest, ConnectingACallTheBlankDoesNotHaveFails) {
    // The host no longer reports this call, so the connection has to fail before any service is
    // opened for it.
    call_b.present = false;
    EXPECT_FALSE(Connect(kCallB));
    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
}

// ---- Execution tariffing (event 25) ----

TEST_F(TariffEventsTest, ExecutionTariffingStartsBothSidesAndFixesTheExecution) {
    Send0(PM_EVENT_21);  // opens side A (501) and side B (502)
    ASSERT_NE(blank->SideATariff, nullptr);
    ASSERT_NE(blank->SideBTariff, nullptr);
    // Talk is set only after both services are open, so that the execution event itself does the
    // starting and the rating.
    SetTalkDuration(reference, 20);
    host.ClearRecords();
    Send0(PM_EVENT_25);

    const std::vector<TariffCall> starts = TariffCallsOf(TR_START_SERVICE);
    ASSERT_EQ(starts.size(), 2u);
    // Sides are started in the reverse of their opening order: side B (502) first, then side A
    // (501).
    EXPECT_EQ(starts[0].View().I32(48), 502);
    EXPECT_EQ(starts[1].View().I32(48), 501);
    EXPECT_EQ(starts[1].View().I32(60), 3);  // the caller's channel
    EXPECT_EQ(starts[1].View().ReadChars(80, 65), "1234");
    EXPECT_EQ(RatedServiceIds(), (std::vector<std::int32_t>{502, 501}));
    for (const TariffCall& rate : TariffCallsOf(TR_RATE_SERVICE)) EXPECT_EQ(rate.View().U8(64), 0);
    EXPECT_EQ(blank->SideACode, 9);
    EXPECT_EQ(blank->SideBCode, 9);
    // The moment of execution also serves as the talk time, and the local phone and destination
    // are fixed together with it.
    EXPECT_NEAR(blank->ExecStartTime, kNow, kTimeTolerance);
    EXPECT_NEAR(blank->GetTalkTime(), kNow, kTimeTolerance);
    EXPECT_EQ(blank->GetExecLocalPhone(), "1234");
    EXPECT_EQ(blank->GetExecDestination(), "5551");
    EXPECT_TRUE(host.RequestsOf(HR_CONN_RELEASE).empty());

    // A second execution event keeps the first moment.
    platform::SetTestNow(kNow + 90 * kSecond);
    Send0(PM_EVENT_25);
    EXPECT_NEAR(blank->ExecStartTime, kNow, kTimeTolerance);
}

TEST_F(TariffEventsTest, ExecutionTariffingAsksEachSidesChannelBeforeItsNumber) {
    Send0(PM_EVENT_21);  // opens both sides; call A without the flag
    host.ClearRecords();
    Send0(PM_EVENT_25);
    ASSERT_EQ(TariffCallsOf(TR_START_SERVICE).size(), 2u);
    // The calls' own requests in the order the exchange saw them: a start asks its channel
    // and then the number to charge.
    const auto asked = [this](pt_handle call, std::initializer_list<std::int32_t> codes) {
        // Keeps the order and the repeats of one call's requests and drops codes that were not
        // asked about, so other traffic between them does not disturb the comparison.
        std::vector<std::int32_t> seen;
        for (const auto& request : host.Requests())
            if (request.handle == call && std::find(codes.begin(), codes.end(), request.code) != codes.end())
                seen.push_back(request.code);
        return seen;
    };
    EXPECT_EQ(asked(kCallB, {HR_CALL_GET_CHANNEL, HR_CALL_GET_FLAG}),
              (std::vector<std::int32_t>{HR_CALL_GET_CHANNEL, HR_CALL_GET_FLAG}));
    // Side A's start, then ExecLocalPhone's look at call A's entry.
    EXPECT_EQ(asked(kCallA, {HR_CALL_GET_CHANNEL, HR_CALL_GET_DIAL_ENTRY}),
              (std::vector<std::int32_t>{HR_CALL_GET_CHANNEL, HR_CALL_GET_DIAL_ENTRY, HR_CALL_GET_DIAL_ENTRY}));
}

struct ExecutionRating {
    const char* name;
    // Talk duration in seconds when the execution event arrives.
    std::int32_t talk;
    const char* notes;
    bool rated;
};

class ExecutionRatingTest : public TariffEventsTest, public ::testing::WithParamInterface<ExecutionRating> {};

// Execution starts side B in each case but rates it only if there is something to charge: talk,
// notes or both. Having nothing to rate still counts as success, so the code becomes 9 and the
// connection stays.
TEST_P(ExecutionRatingTest, RatesSideBOnlyWithTalkOrNotes) {
    const ExecutionRating& c = GetParam();
    blank->ServNotes = c.notes;
    call_a.flag = true;
    // Connected before any talk is set, so the service is only opened; with talk the connection
    // would start and rate it itself, leaving nothing for the execution event.
    Connect(kCallB);
    SetTalkDuration(reference, c.talk);
    host.ClearRecords();
    Send0(PM_EVENT_25);
    EXPECT_EQ(TariffCallsOf(TR_START_SERVICE).size(), 1u);
    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), c.rated ? 1u : 0u);
    if (c.rated) {
        EXPECT_EQ(rates[0].View().I32(52), c.talk);
        EXPECT_EQ(rates[0].View().U8(64), 0);
    }
    EXPECT_EQ(blank->SideBCode, 9);
    EXPECT_TRUE(host.RequestsOf(HR_CONN_RELEASE).empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExecutionRatingTest,
                         ::testing::Values(ExecutionRating{"NothingYet", 0, "", false},
                                           ExecutionRating{"NotesOnly", 0, "N1", true},
                                           ExecutionRating{"TalkOnly", 5, "", true}),
                         [](const ::testing::TestParamInfo<ExecutionRating>& p) { return std::string(p.param.name); });

// Each case takes away one condition of execution: an open side B, a call A, a side A service for
// an unflagged call A, or the tariff subsystem's consent to the start.
struct ExecutionFailure {
    const char* name;
    bool open_b;
    bool call_a;
    bool flag_a;
    std::int32_t start_status;
};

class ExecutionFailureTest : public TariffEventsTest, public ::testing::WithParamInterface<ExecutionFailure> {};

// Whatever the reason, a failed execution releases the connection and leaves no trace of having
// run: no start time, no local phone and no code 9.
TEST_P(ExecutionFailureTest, ReleasesTheConnection) {
    const ExecutionFailure& c = GetParam();
    connection_state = 1;
    call_a.flag = c.flag_a;
    if (c.open_b) Connect(kCallB);
    // The failure is set up after call B has connected, so that opening side B succeeds and only
    // execution meets it.
    call_a.present = c.call_a;
    tariff.start_status = c.start_status;
    host.ClearRecords();
    Send0(PM_EVENT_25);
    EXPECT_EQ(CountOf(HR_CONN_RELEASE, kConnection), 1u);
    EXPECT_EQ(blank->ExecStartTime, 0);
    EXPECT_TRUE(blank->GetExecLocalPhone().empty());
    EXPECT_NE(blank->SideBCode, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ExecutionFailureTest,
    ::testing::Values(ExecutionFailure{"NoSideB", false, true, true, 0},
                      ExecutionFailure{"NoCallA", true, false, true, 0},
                      ExecutionFailure{"NoSideAForAnUnflaggedCallA", true, true, false, 0},
                      ExecutionFailure{"StartRefused", true, true, true, 5}),
    [](const ::testing::TestParamInfo<ExecutionFailure>& p) { return std::string(p.param.name); });

// ---- Event 26 ----

struct Event26Case {
    const char* name;
    std::uint8_t value;
    bool side_b;
    std::int32_t rate_status;
    // Rate requests sent, whether accepted or not: the refused case still counts 1.
    std::size_t rates;
    bool released;
};

class Event26Test : public TariffEventsTest, public ::testing::WithParamInterface<Event26Case> {};

// Value 1 demands a rating even if nothing changed since the last one, and releases the connection
// when side B is missing or the rating is refused. The other values tried, 2 and 0, do nothing,
// with or without side B.
TEST_P(Event26Test, RatesForcedOrReleasesTheConnection) {
    const Event26Case& c = GetParam();
    connection_state = 1;
    if (c.side_b) StartSideBByExecution();
    // Set after side B has been started, since execution rates the notes and must not meet the
    // refusal.
    tariff.rate_status = c.rate_status;
    host.ClearRecords();
    Event26(c.value);
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), c.rates);
    EXPECT_EQ(CountOf(HR_CONN_RELEASE, kConnection), c.released ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Event26Test,
    ::testing::Values(Event26Case{"RatedAgainThoughUnchanged", 1, true, 0, 1, false},
                      Event26Case{"NoSideB", 1, false, 0, 0, true},
                      Event26Case{"RatingRefused", 1, true, 9, 1, true},
                      Event26Case{"OtherValue", 2, true, 0, 0, false},
                      Event26Case{"OtherValueWithoutSideB", 0, false, 0, 0, false}),
    [](const ::testing::TestParamInfo<Event26Case>& p) { return std::string(p.param.name); });

// ---- The release of calls that changed state ----

struct ReleaseCase {
    const char* name;
    std::int32_t code;
    std::string_view line_type;  // empty: not described
    std::string_view direction;  // empty: not described
    std::optional<std::int32_t> host_value;
    bool released;
};

// Code 11 (refused) releases the call except on a trunk, or on an SLM line whose host value is 0
// or unset. Code 0 (cleared) releases it except on a trunk or for the direction "исход". Both
// texts are compared exactly: "па" is no trunk, and "исходящий" is not "исход". Other codes, here
// 5, release nothing.
const ReleaseCase kReleaseCases[] = {
    {"TrunkRefused", 11, "ПА"_w1251, {}, 1, false},
    {"TrunkCleared", 0, "МГЛ"_w1251, "входящ"_w1251, std::nullopt, false},
    {"TrunkAdaseCleared", 0, "АДАСЭ(д)"_w1251, {}, std::nullopt, false},
    {"LowerCaseTrunkIsNoTrunk", 11, "па"_w1251, {}, std::nullopt, true},
    {"RefusedOnKeptSLM", 11, "СЛМ"_w1251, {}, 0, false},
    {"RefusedOnSLMWithoutHostValue", 11, "СЛМ"_w1251, {}, std::nullopt, false},
    {"RefusedOnReleasedSLM", 11, "СЛМ"_w1251, {}, 1, true},
    {"RefusedOnOtherLine", 11, "АТС"_w1251, {}, 0, true},
    {"RefusedOnUndescribedLine", 11, {}, {}, std::nullopt, true},
    {"ClearedOutgoing", 0, "АТС"_w1251, "исход"_w1251, std::nullopt, false},
    {"ClearedIncoming", 0, "АТС"_w1251, "входящ"_w1251, std::nullopt, true},
    {"ClearedLongerDirection", 0, {}, "исходящий"_w1251, std::nullopt, true},
    {"ClearedUndescribed", 0, {}, {}, std::nullopt, true},
    {"OtherCode", 5, "СЛМ"_w1251, "входящ"_w1251, 1, false},
};

class ReleaseRuleTest : public TariffEventsTest,
                        public ::testing::WithParamInterface<std::tuple<char, ReleaseCase>> {};

TEST_P(ReleaseRuleTest, ReleasesTheCallByLineAndCode) {
    const char letter = std::get<0>(GetParam());
    const ReleaseCase& c = std::get<1>(GetParam());
    FakeCall& call = letter == 'A' ? call_a : call_b;
    const std::int32_t channel = call.channel;
    call.code = c.code;
    // An empty text adds no entry at all, so the host has no description to give, which is
    // different from describing the line with an empty string.
    if (!c.line_type.empty()) channel_info[{channel, HR_CHANNEL_INFO_LINE_TYPE}] = std::string(c.line_type);
    if (!c.direction.empty()) channel_info[{channel, HR_CHANNEL_INFO_DIRECTION}] = std::string(c.direction);
    // Each call is ruled by its own host value; the other one is set to the opposite.
    const std::int32_t own = letter == 'A' ? HR_HOST_VALUE_108 : HR_HOST_VALUE_109;
    const std::int32_t other = letter == 'A' ? HR_HOST_VALUE_109 : HR_HOST_VALUE_108;
    if (c.host_value) host_values[own] = *c.host_value;
    // With an own value of 1 the other becomes 0; with 0 or none it becomes 1. A blank that asked
    // for the wrong call's value would therefore decide the SLM cases the wrong way round.
    host_values[other] = c.host_value.value_or(0) == 0 ? 1 : 0;
    CallNotice(PM_CALL_STATE_CHANGED, call.handle);
    EXPECT_EQ(CountOf(HR_CALL_RELEASE, call.handle), c.released ? 1u : 0u);
}

// Runs the 14 lines of the table for both calls, 28 tests in all.
INSTANTIATE_TEST_SUITE_P(Lines, ReleaseRuleTest,
                         ::testing::Combine(::testing::Values('A', 'B'), ::testing::ValuesIn(kReleaseCases)),
                         [](const ::testing::TestParamInfo<std::tuple<char, ReleaseCase>>& p) {
                             // Puts the call's letter before the case name, as in ATrunkRefused,
                             // because test names must be unique within the suite.
                             return std::string(1, std::get<0>(p.param)) + std::get<1>(p.param).name;
                         });

TEST_F(TariffEventsTest, AFlaggedCallAIsNeverReleased) {
    call_a.flag = true;
    // A cleared call on an undescribed line would be released, as in the case ClearedUndescribed;
    // only the flag prevents it here.
    call_a.code = 0;
    CallNotice(PM_CALL_STATE_CHANGED, kCallA);
    EXPECT_TRUE(host.RequestsOf(HR_CALL_RELEASE).empty());
}

// ---- Call A changing state ----

TEST_F(TariffEventsTest, CallAClearedDuringTalkDropsItsEntryAndStopsCallB) {
    SetTalkDuration(reference, 15);
    call_a.code = 0;
    CallNotice(PM_CALL_STATE_CHANGED, kCallA);
    const std::vector<pt::testing::Request> entries = host.RequestsOf(HR_CALL_SET_DIAL_ENTRY);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].handle, kCallA);
    // A byte of 1 at offset 9 says that no entry follows; a real dial entry has 0 there and its
    // address from offset 10.
    EXPECT_EQ(entries[0].View().U8(9), 1);  // no entry
    EXPECT_EQ(CountOf(HR_CALL_STOP, kCallB), 1u);
    // Host value 104 is not set here, so the order goes on and is not archived.
    EXPECT_TRUE(host.RequestsOf(HR_ARCHIVE_BLANK).empty());
}

// Two notices, each lacking one condition for stopping call B: first there is no talk, then there
// is talk but call B's state is 1. Call A's dial entry is dropped both times, hence the count of
// 2.
TEST_F(TariffEventsTest, CallAClearedLeavesAnIdleCallBRunningAndATalklessOneToo) {
    call_a.code = 11;
    CallNotice(PM_CALL_STATE_CHANGED, kCallA);  // no talk yet
    call_b.state = 1;
    SetTalkDuration(reference, 15);
    CallNotice(PM_CALL_STATE_CHANGED, kCallA);
    EXPECT_EQ(host.RequestsOf(HR_CALL_SET_DIAL_ENTRY).size(), 2u);
    EXPECT_TRUE(host.RequestsOf(HR_CALL_STOP).empty());
}

TEST_F(TariffEventsTest, CallAClearedDuringTalkArchivesWhenTheHostSaysSo) {
    ClearCallAWhereTheHostArchives();
    EXPECT_EQ(host.RequestsOf(HR_ARCHIVE_BLANK).size(), 1u);
    EXPECT_EQ(blank->GetStatus(), 5);
    // Archiving takes the place of dropping the dial entry; the two do not happen together.
    EXPECT_TRUE(host.RequestsOf(HR_CALL_SET_DIAL_ENTRY).empty());
}

// The host may go on with the order it archived at call A's end: a service opened then would
// never be closed, as the order is not settled again.
TEST_F(TariffEventsTest, AnOrderArchivedAtCallAsEndOpensNoServiceAfterwards) {
    ClearCallAWhereTheHostArchives();
    ASSERT_EQ(blank->GetStatus(), 5);
    host.ClearRecords();

    call_a.state = 2;  // a call A the host brings back
    // Each event that could open or start a service follows in turn: event 21, both connections
    // and the execution event.
    Send0(PM_EVENT_21);
    Connect(kCallB);
    Connect(kCallA);
    Send0(PM_EVENT_25);

    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
    EXPECT_EQ(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideBTariff, nullptr);
}

// Call A's end hands its code to side B and rates it, while a side A that was never started is
// closed without being charged.
TEST_F(TariffEventsTest, CallAEndingEndsSideBWithItsCodeAndClosesACreatedSideA) {
    StartSideBByExecution();
    // The helper set the flag to start side B without a side A; it is taken back so that call A
    // ends as an ordinary call.
    call_a.flag = false;
    // Created directly, because connecting call A would do more than open the service, and this
    // test needs one that has not been started.
    blank->SideATariff = blank->CreateTariffService("1234", "1234", true, 3, {});  // 502, only created
    host.ClearRecords();
    call_a.state = 0;
    call_a.code = 23;
    SetTalkDuration(reference, 7);
    CallNotice(PM_CALL_STATE_CHANGED, kCallA);

    EXPECT_EQ(blank->SideBCode, 23);
    EXPECT_EQ(RatedServiceIds(), std::vector<std::int32_t>{501});  // side B's interim rating
    const TariffCall close_call = TariffCallsOf(TR_CLOSE_SERVICE).at(0);
    const base::RecordView close = close_call.View();
    EXPECT_EQ(close.I32(48), 502);
    // The close request names the other side's service, here side B's 501; the field is 0 when
    // there is none.
    EXPECT_EQ(close.I32(64), 501);
    // Zero although the talk lasted 7 seconds, because the service was never started.
    EXPECT_EQ(close.I32(52), 0);
    EXPECT_EQ(blank->SideATariff, nullptr);
    ASSERT_NE(blank->SideBTariff, nullptr);  // side B stays open until its call goes
}

TEST_F(TariffEventsTest, CallBEndingRatesAStartedSideBWithTheCallsCode) {
    StartSideBByExecution();
    host.ClearRecords();
    call_b.state = 0;
    call_b.code = 31;
    SetTalkDuration(reference, 12);
    CallNotice(PM_CALL_STATE_CHANGED, kCallB);
    EXPECT_EQ(blank->SideBCode, 31);
    const TariffCall rate_call = TariffCallsOf(TR_RATE_SERVICE).at(0);
    const base::RecordView rate = rate_call.View();
    EXPECT_EQ(rate.I32(52), 12);
    EXPECT_EQ(rate.U8(64), 0);
    // The end of call B brings only an interim rating; the service is closed later, when the call
    // is detached or changed.
    EXPECT_TRUE(TariffCallsOf(TR_CLOSE_SERVICE).empty());
    EXPECT_TRUE(blank->ErrorText.empty()) << "an accepted rating leaves no tariff error";
}

// ---- Counters ----

TEST_F(TariffEventsTest, CountersReachTheServiceOfTheCallsSide) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallB));
    ASSERT_TRUE(Connect(kCallA));
    const double b_time = kNow - 40 * kSecond;
    // The counters' fourth field is a 64-bit integer that carries the bits of a floating-point
    // time, hence the bit_cast. In the service the first number becomes value 2, the second value
    // 1 and the third the call counter.
    call_b.counters = {1, 2, 300, std::bit_cast<std::int64_t>(b_time)};
    call_a.counters = {5, 6, 700, std::bit_cast<std::int64_t>(kNow - 50 * kSecond)};
    CallNotice(PM_CALL_DATA_CHANGED, kCallB);
    CallNotice(PM_CALL_STATE_CHANGED, kCallA);  // hands A's counters on the way
    EXPECT_EQ(blank->SideBTariff->GetCallCounter(), 300);
    EXPECT_EQ(blank->SideBTariff->GetCallValue1(), 2);
    EXPECT_EQ(blank->SideBTariff->GetCallValue2(), 1);
    // Exact equality holds because the time's bits are passed on without any arithmetic.
    EXPECT_EQ(blank->SideBTariff->GetCallTime(), b_time);
    EXPECT_EQ(blank->SideATariff->GetCallCounter(), 700);
    EXPECT_EQ(blank->SideATariff->GetCallValue1(), 6);
}

TEST_F(TariffEventsTest, UnansweredCountersLeaveTheServiceAsItWas) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallB));
    call_b.counters = {1, 2, 300, 0};
    CallNotice(PM_CALL_DATA_CHANGED, kCallB);
    // From here on the host declines the request. Both kinds of notice must then keep the values
    // read before, 300 and 2, and not overwrite them with zeros.
    host.On(HR_CALL_GET_COUNTERS, [](pt_handle, const base::RecordView&) { return false; });
    CallNotice(PM_CALL_DATA_CHANGED, kCallB);
    CallNotice(PM_CALL_STATE_CHANGED, kCallB);
    EXPECT_EQ(blank->SideBTariff->GetCallCounter(), 300);
    EXPECT_EQ(blank->SideBTariff->GetCallValue1(), 2);
}

// ---- Attach, detach, change ----

TEST_F(TariffEventsTest, AttachingAFlaggedCallAIdentifiesTheCaller) {
    ShowBlank(reference);
    Form().log.clear();
    host.ClearRecords();
    // The fields below get values that differ from one another, so a request that mixed up two of
    // them would fail.
    call_a.flag = true;
    call_a.caller_number = "4952223344";
    call_a.value0B = 17;
    call_a.value23 = 23;
    call_a.text = "text";
    call_a.time = kNow - 3 * kSecond;
    host_values[HR_HOST_VALUE_4] = 44;
    tariff.identify_number = "2223344";
    CallNotice(PM_CALL_ATTACHED, kCallA);

    const TariffCall r_call = TariffCallsOf(TR_IDENTIFY).at(0);
    const base::RecordView r = r_call.View();
    EXPECT_EQ(r.F64(48), kNow - 3 * kSecond);
    EXPECT_EQ(r.I32(56), 23);  // fourth value
    EXPECT_EQ(r.I32(60), 3);
    EXPECT_EQ(r.ReadChars(64, 33), "4952223344");
    EXPECT_EQ(r.I32(101), 44);  // third value
    EXPECT_EQ(r.I32(105), 17);  // second value
    EXPECT_EQ(r.ReadChars(109, 65), "text");
    EXPECT_EQ(r.I32(178), 0);
    // The local phone is the number the tariff subsystem answered with, not the longer caller
    // number that was sent to it.
    EXPECT_EQ(blank->LocalPhone, "2223344");
    EXPECT_EQ(IntsSent(HR_SESSION_TAKE_CALL, kSession), std::vector<std::int32_t>{std::int32_t(kCallA)});
    EXPECT_EQ(FormLogCount("store"), 1u);
    EXPECT_GE(FormLogCount("refresh"), 1u);
}

TEST_F(TariffEventsTest, AttachingAFlaggedCallAWithoutIdentifiedNumberTakesTheLocalNumber) {
    call_a.flag = true;
    // An empty answer gives no number to use, so the blank falls back on the host's local number.
    tariff.identify_number.clear();
    CallNotice(PM_CALL_ATTACHED, kCallA);
    EXPECT_EQ(blank->LocalPhone, "7770001");
}

TEST_F(TariffEventsTest, AttachingAnOrdinaryCallAIdentifiesItsNumber) {
    CallNotice(PM_CALL_ATTACHED, kCallA);
    EXPECT_EQ(blank->LocalPhone, "1234");
    EXPECT_EQ(IdentifiedNumbers(), std::vector<std::string>{"1234"});
}

// The refresh reloads the form from the blank: what the operator typed is stored first.
TEST_F(TariffEventsTest, AttachingCallBStoresAndRefreshesTheForm) {
    ShowBlank(reference);
    Form().log.clear();
    host.ClearRecords();
    CallNotice(PM_CALL_ATTACHED, kCallB);
    // Unlike a flagged call A, call B brings no tariff request when it attaches, and the session
    // is not told to take it.
    EXPECT_TRUE(host.TariffCalls().empty());
    EXPECT_TRUE(host.RequestsOf(HR_SESSION_TAKE_CALL).empty());
    ASSERT_EQ(FormLogCount("store"), 1u);
    EXPECT_GE(FormLogCount("refresh"), 1u);
    EXPECT_EQ(Form().log.front(), "store");
}

TEST_F(TariffEventsTest, DetachingAFlaggedCallAWithoutConnectionIdentifiesTheDestination) {
    call_a.flag = true;
    CallNotice(PM_CALL_DETACHED, kCallA);
    EXPECT_EQ(IdentifiedNumbers(), std::vector<std::string>{"5551"});
    host.ClearRecords();
    // The two detachments that follow each break one condition: first there is a connection, then
    // there is none but call A has lost its flag. Neither may identify anything.
    connection_state = 1;
    CallNotice(PM_CALL_DETACHED, kCallA);
    call_a.flag = false;
    connection_state.reset();
    CallNotice(PM_CALL_DETACHED, kCallA);
    EXPECT_TRUE(TariffCallsOf(TR_IDENTIFY).empty());
}

// The same message works differently by call: for call A the destination is identified and side B
// stays open, for call B side B's service is closed with the talk so far.
TEST_F(TariffEventsTest, ChangingCallAIdentifiesTheDestinationAndChangingCallBClosesSideB) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallB));
    host.ClearRecords();
    Message a(17);
    a.U32(9, kCallA);
    EXPECT_TRUE(Send(reference, PM_CALL_CHANGED, a).result);
    EXPECT_EQ(IdentifiedNumbers(), std::vector<std::string>{"5551"});
    EXPECT_TRUE(TariffCallsOf(TR_CLOSE_SERVICE).empty());

    Message b(17);
    b.U32(9, kCallB);
    EXPECT_TRUE(Send(reference, PM_CALL_CHANGED, b).result);
    const TariffCall close_call = TariffCallsOf(TR_CLOSE_SERVICE).at(0);
    const base::RecordView close = close_call.View();
    // No side A service was opened here, so there is no other service to name.
    EXPECT_EQ(close.I32(64), 0);
    EXPECT_EQ(close.I32(52), 30);
    EXPECT_EQ(blank->SideBTariff, nullptr);
}

// ---- Event 21 ----

TEST_F(TariffEventsTest, Event21HandsIdleCallsTheHostsValues) {
    call_a.state = 0;
    call_b.state = 0;
    host_values[HR_HOST_VALUE_CALL_A] = 102;
    host_values[HR_HOST_VALUE_CALL_B] = 103;
    call_b.value13 = 0;
    Send0(PM_EVENT_21);
    // Call A gets -1 first and then the host's value; call B gets only the host's value.
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_14, kCallA), (std::vector<std::int32_t>{-1, 102}));
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_14, kCallB), std::vector<std::int32_t>{103});
    EXPECT_TRUE(IntsSent(HR_CALL_SET_VALUE_1D, kCallA).empty());
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_1D, kCallB), std::vector<std::int32_t>{0});
    // Event 21 opens services only for calls that are not idle.
    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
}

// An unset host value is handed on as -1, so call A receives -1 twice: once as the opening step
// and once as its value.
TEST_F(TariffEventsTest, Event21WithoutHostValuesHandsMinusOne) {
    call_a.state = 0;
    call_b.state = 0;
    Send0(PM_EVENT_21);
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_14, kCallA), (std::vector<std::int32_t>{-1, -1}));
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_14, kCallB), std::vector<std::int32_t>{-1});
}

TEST_F(TariffEventsTest, Event21OpensOnlyMissingSidesAndNotForAFlaggedCallA) {
    SetTalkDuration(reference, 30);
    ASSERT_TRUE(Connect(kCallB));
    call_a.flag = true;
    call_a.value13 = 4;
    host.ClearRecords();
    Send0(PM_EVENT_21);
    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
    // Call A is not idle, so the first -1 is not followed by a host value.
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_14, kCallA), std::vector<std::int32_t>{-1});
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_1D, kCallA), std::vector<std::int32_t>{0});
}

// ---- A second service of the called side ----

struct SecondSideBCase {
    const char* name;
    bool executed_first;  // event 25 while call B is only created, then its connection
    std::int32_t talk;    // when call B connects (again)
    // What the new service is started and rated with: the superseded one paid the notes and
    // the minutes begun.
    std::int32_t rated;
};

class SecondSideBTest : public TariffEventsTest, public ::testing::WithParamInterface<SecondSideBCase> {};

// Connecting call B again closes its first service and opens a second one, which must not charge
// the same notes or minutes twice. The test checks the change of services first and then the final
// settlement.
TEST_P(SecondSideBTest, TheNewServiceChargesOnlyWhatTheSupersededOneDidNot) {
    const SecondSideBCase& c = GetParam();
    // Keeps side A out of the execution event, so that only side B's services appear in the
    // records.
    call_a.flag = true;
    if (c.executed_first) {
        Connect(kCallB);
        Send0(PM_EVENT_25);  // 501 started, the notes rated
    } else {
        SetTalkDuration(reference, 30);
        Connect(kCallB);  // 501 started and rated for 30 seconds and the notes
    }
    SetTalkDuration(reference, c.talk);
    host.ClearRecords();

    Connect(kCallB);

    const std::vector<TariffCall> closes = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].View().I32(48), 501);
    // The superseded service is closed with the whole talk and the notes; the deduction is made on
    // the new one.
    EXPECT_EQ(closes[0].View().I32(52), c.talk);
    EXPECT_EQ(closes[0].View().ReadChars(72, 1025), "N1,N2");
    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    // Without talk the new service is only opened, so there is nothing to rate yet.
    ASSERT_EQ(rates.size(), c.talk > 0 ? 1u : 0u);
    if (c.talk > 0) {
        EXPECT_EQ(rates[0].View().I32(48), 502);
        // The first service paid each minute it had begun, which covers all the talk so far: at 61
        // seconds it paid 120, so 0 is left for the new one.
        EXPECT_EQ(rates[0].View().I32(52), c.rated);
        EXPECT_EQ(rates[0].View().ReadChars(73, 1025), "");
    }
    ASSERT_NE(blank->SideBTariff, nullptr);
    host.ClearRecords();

    // The order settles with 150 seconds: three minutes, less those the first service paid.
    SetTalkDuration(reference, 150);
    ASSERT_TRUE(blank->RateServices());
    ASSERT_TRUE(blank->SettleSideB(150));
    const std::vector<TariffCall> settled = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].View().I32(48), 502);
    // Talk is rounded up to full minutes and taken off the 150 seconds. A talk of 61 counts as 120
    // and leaves 30, 45 counts as 60 and leaves 90, and 0 leaves the full 150.
    EXPECT_EQ(settled[0].View().I32(52), 150 - (c.talk + 59) / 60 * 60);
    EXPECT_EQ(settled[0].View().ReadChars(72, 1025), "");
}

// The talk of 61 lies just past a minute's end and 45 within the first minute, so the rounding is
// tried on both sides of the boundary. In the last case the first service paid only for the notes.
INSTANTIATE_TEST_SUITE_P(Cases, SecondSideBTest,
                         ::testing::Values(SecondSideBCase{"ConnectedTwice", false, 61, 0},
                                           SecondSideBCase{"ConnectedTwiceWithinTheMinute", false, 45, 0},
                                           SecondSideBCase{"ExecutedBeforeTheConnection", true, 0, 0}),
                         [](const ::testing::TestParamInfo<SecondSideBCase>& p) { return std::string(p.param.name); });

// ---- Re-dial on a time warning ----

TEST_F(TariffEventsTest, ATimeWarningDialsAPhoneAddedDuringTheCall) {
    connection_state = 1;
    blank->SetDestPhones("5551");
    // Setting a longer list leaves the number that the earlier list lacked, 5552, in
    // AddedDestPhones; that is what the warning dials.
    blank->SetDestPhones("5551,5552");
    ASSERT_EQ(blank->AddedDestPhones, "5552");
    host.ClearRecords();

    const Reply reply = Send(reference, PM_TIME_WARNING, Message(13));
    EXPECT_TRUE(reply.result);
    // The answer is written into the message's own field: it was sent without a value and comes
    // back as 1.
    EXPECT_EQ(reply.record.View().I32(9), 1);
    EXPECT_EQ(IntsSent(HR_CONN_SET_TIME_WARNING, kConnection), std::vector<std::int32_t>{0});
    // Call B must let go of its present destination before it can take the new entry checked
    // below.
    EXPECT_EQ(CountOf(HR_CALL_RELEASE, kCallB), 1u);
    const std::vector<pt::testing::Request> entries = host.RequestsOf(HR_CALL_SET_DIAL_ENTRY);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].handle, kCallB);
    EXPECT_EQ(entries[0].View().U8(9), 0);
    plugin::tDialAddress sent;
    sent.ReadFrom(entries[0].View(), 10);
    EXPECT_EQ(sent.Address(), "5552");
    EXPECT_EQ(sent.Number(), "5552");
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_18, kCallB), std::vector<std::int32_t>{0});
    EXPECT_EQ(IntsSent(HR_CALL_SET_VALUE_1D, kCallB), std::vector<std::int32_t>{0});
    // Emptying the added phone is what keeps a second warning from dialling it again.
    EXPECT_TRUE(blank->AddedDestPhones.empty());

    // Dialled once only.
    host.ClearRecords();
    EXPECT_TRUE(Send(reference, PM_TIME_WARNING, Message(13)).result);
    EXPECT_TRUE(host.RequestsOf(HR_CALL_RELEASE).empty());
}

TEST_F(TariffEventsTest, ATimeWarningWithoutCallBKeepsTheAddedPhone) {
    connection_state = 1;
    blank->SetDestPhones("5551");
    blank->SetDestPhones("5551,5552");
    call_b.present = false;
    host.ClearRecords();
    EXPECT_TRUE(Send(reference, PM_TIME_WARNING, Message(13)).result);
    // With no call B to dial on, the warning itself still succeeds, and the number is kept, not
    // lost.
    EXPECT_EQ(blank->AddedDestPhones, "5552");
    EXPECT_TRUE(host.RequestsOf(HR_CALL_SET_DIAL_ENTRY).empty());
}

// Without a connection the warning is not handled: the result is false, nothing is released and
// the added phone stays.
TEST_F(TariffEventsTest, ATimeWarningWithoutConnectionDialsNothing) {
    blank->SetDestPhones("5551");
    blank->SetDestPhones("5551,5552");
    host.ClearRecords();
    const Reply reply = Send(reference, PM_TIME_WARNING, Message(13));
    EXPECT_FALSE(reply.result);
    EXPECT_TRUE(host.RequestsOf(HR_CALL_RELEASE).empty());
    EXPECT_EQ(blank->AddedDestPhones, "5552");
}

// ---- A tariff subsystem that refuses ----

TEST_F(TariffEventsTest, RefusalsAtEveryStepLeaveAConsistentSideB) {
    SetTalkDuration(reference, 30);

    tariff.open_status = 2;
    EXPECT_FALSE(Connect(kCallB));
    // A refused opening leaves no service object behind, and the error is both kept on the blank
    // and displayed.
    EXPECT_EQ(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->ErrorText, "tariff error");
    EXPECT_EQ(DisplayTexts(), std::vector<std::string>{"tariff error"});
    EXPECT_TRUE(TariffCallsOf(TR_START_SERVICE).empty());

    tariff.open_status = 0;
    tariff.start_status = 2;
    host.ClearRecords();
    EXPECT_FALSE(Connect(kCallB));
    ASSERT_NE(blank->SideBTariff, nullptr);
    // A refused start keeps the opened service, so that it can still be closed; the rating is not
    // attempted.
    EXPECT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kOpened);
    EXPECT_TRUE(TariffCallsOf(TR_RATE_SERVICE).empty());

    tariff.start_status = 0;
    tariff.rate_status = 2;
    host.ClearRecords();
    EXPECT_FALSE(Connect(kCallB));  // closes the created one first
    ASSERT_EQ(TariffCallsOf(TR_CLOSE_SERVICE).size(), 1u);
    EXPECT_EQ(TariffCallsOf(TR_CLOSE_SERVICE)[0].View().I32(52), 0);
    ASSERT_NE(blank->SideBTariff, nullptr);
    // The start went through and only the rating failed, so the state stays at kStarted and does
    // not become kFinallyRated.
    EXPECT_EQ(blank->SideBTariff->GetState(), tBlankTarService::kStarted);

    tariff.rate_status = 0;
    tariff.close_status = 2;
    host.ClearRecords();
    // Emptied so that the error found below can only come from the refused close.
    blank->ErrorText.clear();
    CallNotice(PM_CALL_DETACHED, kCallB);
    EXPECT_EQ(TariffCallsOf(TR_CLOSE_SERVICE).size(), 1u);
    // The blank lets the service go even though its closing was refused. The error is kept on the
    // blank but, unlike a refused opening, not displayed.
    EXPECT_EQ(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->ErrorText, "tariff error");
    EXPECT_TRUE(DisplayTexts().empty());
}

// The display text is HTML (the account panel goes there too); the host's error text is not.
TEST_F(TariffEventsTest, TheHostsTariffErrorTextShowsAsTextNeverAsMarkup) {
    tariff.error_text = "<img src=x onerror='alert(1)'> & \"more\"";
    tariff.open_status = 2;
    EXPECT_FALSE(Connect(kCallB));
    EXPECT_EQ(blank->ErrorText, tariff.error_text) << "the blank keeps the text as the host gave it";
    // The escaping happens on the way to the display and covers angle brackets, both kinds of
    // quotes and the ampersand. Each is replaced once: the ampersand of an entity such as &lt; is
    // not escaped again.
    EXPECT_EQ(DisplayTexts(), std::vector<std::string>{
                                  "&lt;img src=x onerror=&#39;alert(1)&#39;&gt; &amp; &quot;more&quot;"});
}

}  // namespace
}  // namespace pt::service::testing
