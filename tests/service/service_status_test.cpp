// Status changes of the service blank: created and taken into work, archived and annulled,
// and the host's state events, as the host sees them through the exports.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/blank/blank_tar_service.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

// Times here are counted in days, so an hour is 1/24: kNow + kHour is one hour after the fixture's
// present moment.
constexpr double kHour = 1.0 / 24.0;
// Closing a minute after creation keeps the history in the order the lines were added
// (entries of one second are ordered by their texts).
const double kLater = kNow + 1.0 / 1440.0;

// Tells the user there is not enough money to pay for the services. It is compared with the
// blank's ErrorText as a whole string, so it has to match the blank's wording exactly.
const std::string kNoMoney(std::string("Недостаточно денег для оплаты услуг!"_w1251));
// A test gives this text to the fake tariff subsystem and then searches the displayed texts for
// it, so finding it shows that the blank passed on the tariff's reason.
const std::string kTariffText(std::string("Тариф не определен"_w1251));
// History line of an archived order. It is matched whole, and is also searched for in the saved
// record after a refusal.
const std::string kArchived(std::string("Архивирован"_w1251));
const std::string kAnnulled(std::string("Аннулирован"_w1251));

// Builds the expected history line: Created(42) ends in "42". When the host does not say who the
// operator is, the line ends in "-1", so the tests pass -1 here.
std::string Created(std::int32_t operator_id) { return std::string("Создан оператором "_w1251) + std::to_string(operator_id); }
std::string Taken(std::int32_t operator_id) { return std::string("Взят оператором "_w1251) + std::to_string(operator_id); }

// The values are compared directly with GetAccountState(), so they must stay equal to the blank's
// own account states.
enum Access : std::uint8_t { kNone = 0, kView = 1, kActive = 2 };

// A history entry with its stamp as the 14 digits the record text keeps.
struct HistoryEntry {
    std::string stamp;
    std::string text;
    // Compares stamp and text, which lets a test match a whole history with one EXPECT_EQ,
    // including the order of its entries.
    bool operator==(const HistoryEntry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HistoryEntry. Without it a failed comparison would print the entry's raw bytes.
void PrintTo(const HistoryEntry& entry, std::ostream* os) { *os << entry.stamp << " " << entry.text; }

// Expected times and times read back both go through the blank's own conversion, so they are cut
// to the same precision before being compared.
std::string Stamp(double time) { return blank::DateTimeToText14(time); }

// The host answers the blank's tariff key, as it does for a blank it knows; the tariff
// subsystem has no error text until a test makes it refuse.
class StatusTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Has to follow the base set-up, so that no error text set there survives into the test.
        tariff.error_text.clear();
    }

    // Creates a new order from an empty text, or restores one from a record text. A second call
    // points reference and blank at the new blank. A failed ASSERT here leaves only this helper,
    // not the test that called it.
    void Make(std::string_view record_text = {}) {
        reference = CreateBlank(record_text);
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
    }

    // Gives the blank the asked account state by making the fake tariff accept and then
    // authorising: kActive passes true, kView passes false. kNone does nothing, so it does not
    // take away access already granted. The accepting status stays set for later requests of the
    // test.
    void Grant(Access access) {
        if (access == kNone) return;
        tariff.access_status = 0;
        ASSERT_TRUE(blank->Authorize(access == kActive));
    }

    // A service of one side, opened and, when asked, started.
    std::unique_ptr<blank::tBlankTarService> Service(bool caller_side, bool started) {
        // The caller side is opened with number 1234 and the called side with 5551; the other
        // arguments are the same for both.
        auto service = blank->CreateTariffService(caller_side ? "1234" : "5551", "5551", caller_side, 7, "");
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function. The null check below therefore has to guard Start by itself.
        EXPECT_NE(service, nullptr);
        if (service && started) {
            EXPECT_TRUE(service->Start(7, 0, true, "", "5551", kNow));
        }
        // The caller takes ownership, usually by moving the service into SideATariff or
        // SideBTariff. A service left unstarted behaves differently at close, which some tests
        // rely on.
        return service;
    }

    // Lists the access mode, at offset 56, of each account request in the order sent. An empty
    // result means that the blank did not ask for access at all.
    std::vector<std::int32_t> AccessModes() const {
        std::vector<std::int32_t> modes;
        for (const TariffCall& call : TariffCallsOf(TR_ACCOUNT_ACCESS)) modes.push_back(call.View().I32(56));
        return modes;
    }

    // Lists the tariff requests of every kind in the order sent, so a comparison also proves that
    // nothing else was asked in between. Tests clear the host's records first to see only the step
    // under test.
    std::vector<std::int32_t> SubRequests() const {
        std::vector<std::int32_t> codes;
        for (const TariffCall& call : host.TariffCalls()) codes.push_back(call.sub_request);
        return codes;
    }

    // Reads the entries in the order the blank keeps them, turning each time into its digits, so
    // the tests can check both content and order.
    std::vector<HistoryEntry> History() const {
        std::vector<HistoryEntry> entries;
        for (int i = 0; i < blank->History->EntryCount(); ++i) {
            double time = 0;
            std::string text;
            blank->History->ReadEntry(i, time, text);
            entries.push_back({Stamp(time), text});
        }
        return entries;
    }

    // The host's PM_ARCHIVE / PM_ANNUL; the blank's answer.
    bool Close(std::int32_t code) {
        // The message is 13 bytes long: the answer is a 32-bit number at offset 9, which fills
        // bytes 9 to 12, the last ones.
        const Reply reply = Send(reference, code, Message(13));
        EXPECT_TRUE(reply.result) << "code " << reply.code;
        // The blank's yes or no is separate from reply.result, checked above: a refused close is
        // still a message that was handled.
        return reply.record.View().I32(9) != 0;
    }

    // Whether the form was let go after `from` and, when `shown_again`, the blank shown after that.
    static bool LeftTheForm(std::size_t from, bool shown_again) {
        // Callers pass the log's size from before the action as `from`, so entries written by the
        // earlier showing are skipped.
        const auto& log = Form().log;
        std::size_t i = from;
        while (i < log.size() && log[i] != "bind(nil)") ++i;
        // Without a "bind(nil)" the form was not let go, and the answer is false whatever
        // shown_again says.
        if (i == log.size()) return false;
        while (i < log.size() && log[i] != "shown:0") ++i;
        // The second search goes on from the "bind(nil)" entry, so only a later "shown:0" counts.
        // With "bind(nil)", "shown:0" in the log the result is true for shown_again and false
        // without it.
        return shown_again == (i < log.size());
    }

    // Names the blank in messages to the exports, while `blank` reaches the same object directly.
    // Make sets both, so neither can be used before it.
    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

// ---- Created and taken ----

TEST_F(StatusTest, NewBlankIsInServiceWithItsCurrenciesAndZones) {
    // The records are not cleared after creation, so the request counts below cover everything the
    // blank asked while being created.
    Make();

    EXPECT_EQ(History(), (std::vector<HistoryEntry>{{Stamp(kNow), Created(42)}}));
    EXPECT_EQ(blank->GetStatus(), 2);
    ASSERT_EQ(blank->Currencies->Count(), 2);
    EXPECT_EQ(blank->Currencies->Get(0), std::string("РУБЛЬ"_w1251));
    // Each row carries the tariff's code as its attached object; the rows are checked in pairs of
    // name and code.
    EXPECT_EQ(blank->Currencies->Object(0), 1);
    EXPECT_EQ(blank->Currencies->Get(1), std::string("ДОЛЛАР"_w1251));
    EXPECT_EQ(blank->Currencies->Object(1), 2);
    ASSERT_EQ(blank->InputZones->Count(), 2);
    EXPECT_EQ(blank->InputZones->Get(1), std::string("ТВЕРЬ"_w1251));
    EXPECT_EQ(blank->InputZones->Object(1), 5);
    EXPECT_EQ(TariffCallsOf(TR_LIST_CURRENCIES).size(), 1u);
    EXPECT_EQ(TariffCallsOf(TR_LIST_INPUT_ZONES).size(), 1u);
    // A new order has no account yet: nothing is asked and no panel is shown.
    EXPECT_TRUE(TariffCallsOf(TR_ACCOUNT_ACCESS).empty());
    EXPECT_TRUE(blank->DisplayText.empty());
    EXPECT_TRUE(host.RequestsOf(HR_SESSION_ATTACH_CALL).empty());
}

TEST_F(StatusTest, UnansweredListsLeaveThemEmpty) {
    // Must be set before Make, because the lists are asked for during creation. A refusal leaves
    // both lists empty but does not stop the blank from going into service.
    tariff.list_status = 1;
    Make();
    EXPECT_EQ(blank->Currencies->Count(), 0);
    EXPECT_EQ(blank->InputZones->Count(), 0);
    EXPECT_EQ(blank->GetStatus(), 2);
}

// One way of creating a blank and the history line it must leave. `restored` chooses between a
// stored record text and an empty one.
struct OperatorCase {
    const char* name;
    bool restored;
    std::optional<std::int32_t> operator_id;  // nullopt: the host does not say
    std::string line;
};

class OperatorLineTest : public StatusTest, public ::testing::WithParamInterface<OperatorCase> {};

TEST_P(OperatorLineTest, NamesTheOperator) {
    const OperatorCase& c = GetParam();
    // Erasing the value, instead of setting it to -1, makes the host give no answer, so the -1 in
    // the expected line has to come from the blank.
    if (c.operator_id)
        host_values[HR_HOST_VALUE_OPERATOR_ID] = *c.operator_id;
    else
        host_values.erase(HR_HOST_VALUE_OPERATOR_ID);
    Make(c.restored ? "0=5\r\n" : "");
    EXPECT_EQ(History(), (std::vector<HistoryEntry>{{Stamp(kNow), c.line}}));
    EXPECT_EQ(blank->GetStatus(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, OperatorLineTest,
                         ::testing::Values(OperatorCase{"Created", false, 42, Created(42)},
                                           OperatorCase{"CreatedByUnknown", false, std::nullopt, Created(-1)},
                                           OperatorCase{"Taken", true, 17, Taken(17)},
                                           OperatorCase{"TakenByUnknown", true, std::nullopt, Taken(-1)}),
                         [](const ::testing::TestParamInfo<OperatorCase>& p) {
                             // GoogleTest puts this into the test's name, so the case names must
                             // be unique within the suite and made of letters, digits or
                             // underscores.
                             return std::string(p.param.name);
                         });

TEST_F(StatusTest, TakenBlankAddsItsLineAfterTheStoredHistory) {
    Make();
    const std::string stored = SavedText(reference);

    // The clock moves before the blank is restored, because the new line is stamped at that
    // moment. In the same second the two lines would be ordered by their texts and the test would
    // not show which came later.
    platform::SetTestNow(kNow + kHour);
    // A different operator from the one who created the blank, so the stored line and the new one
    // cannot be confused.
    host_values[HR_HOST_VALUE_OPERATOR_ID] = 43;
    Make(stored);

    EXPECT_EQ(History(), (std::vector<HistoryEntry>{{Stamp(kNow), Created(42)}, {Stamp(kNow + kHour), Taken(43)}}));
    EXPECT_EQ(blank->GetStatus(), 2);
}

// What a restored blank finds, whether call A is there and which numbers are stored, and which of
// the two actions it must take. With neither a call nor a number it takes neither.
struct TakenCase {
    const char* name;
    bool call_a;
    const char* record_text;
    bool attaches;
    bool identifies;  // by the first destination phone 5551
};

class TakenBlankTest : public StatusTest, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(TakenBlankTest, GivesCallABackToTheSessionOrIdentifiesTheDestination) {
    const TakenCase& c = GetParam();
    // Has to be set before Make, since the blank looks for call A while it is being restored.
    call_a.present = c.call_a;
    Make(c.record_text);

    const std::vector<pt::testing::Request> attaches = host.RequestsOf(HR_SESSION_ATTACH_CALL);
    ASSERT_EQ(attaches.size(), c.attaches ? 1u : 0u);
    if (c.attaches) {
        EXPECT_EQ(attaches[0].handle, kSession);
        // The attach request names the side by a letter in byte 9 and carries the call's handle in
        // the four bytes after it.
        EXPECT_EQ(attaches[0].View().U8(9), 'A');
        EXPECT_EQ(attaches[0].View().U32(10), kCallA);
    }
    const std::vector<TariffCall> identifies = TariffCallsOf(TR_IDENTIFY);
    // Only the presence of identify requests is checked, not their number. Each one sent must
    // carry the first phone: from "5551,5552" that is "5551".
    ASSERT_EQ(!identifies.empty(), c.identifies);
    for (const TariffCall& identify : identifies) EXPECT_EQ(identify.View().ReadChars(64, 33), "5551");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakenBlankTest,
    ::testing::Values(TakenCase{"CallAAttached", true, "destPhones=5551,5552\r\n", true, false},
                      TakenCase{"FirstDestinationIdentified", false, "destPhones=5551,5552\r\n", false, true},
                      TakenCase{"NothingToIdentify", false, "0=5\r\n", false, false}),
    [](const ::testing::TestParamInfo<TakenCase>& p) { return std::string(p.param.name); });

TEST_F(StatusTest, TakenBlankIsAuthorisedForViewAndShowsItsPanel) {
    Make("0=5\r\n");
    // Restoring a blank asks for access once, and only to look; it does not make the account
    // active.
    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW});
    EXPECT_EQ(blank->GetAccountState(), kView);
    ASSERT_FALSE(blank->InfoPanelHtml.empty());
    EXPECT_EQ(blank->DisplayText, blank->InfoPanelHtml);
}

TEST_F(StatusTest, TakenBlankWithoutAccountStaysInServiceWithoutPanel) {
    // Refuses account access while the blank is being restored. The refusal costs it only the
    // panel: it still goes into service and gets its history line.
    tariff.access_status = 1;
    Make("0=5\r\n");
    EXPECT_EQ(blank->GetAccountState(), kNone);
    EXPECT_TRUE(blank->DisplayText.empty());
    EXPECT_TRUE(DisplayTexts().empty());
    EXPECT_EQ(blank->GetStatus(), 2);
    EXPECT_EQ(History(), (std::vector<HistoryEntry>{{Stamp(kNow), Taken(42)}}));
}

// ---- Archive and annul ----

class CloseTest : public StatusTest {
protected:
    // Prepares an order that can be charged: an active account, service notes and a destination.
    // The records are cleared last, so the requests counted in a test are those made after this
    // set-up.
    void SetUp() override {
        StatusTest::SetUp();
        Make();
        Grant(kActive);
        blank->ServNotes = "N1";
        blank->DestPhones = "5551";
        host.ClearRecords();
    }
};

// A connection state and whether closing must release it. nullopt means that there is no
// connection, so there is nothing to release.
struct ReleaseCase {
    const char* name;
    std::int32_t code;  // PM_ARCHIVE or PM_ANNUL
    std::optional<std::int32_t> connection;
    bool released;
};

class ConnectionReleaseTest : public CloseTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The kept state depends on the message: archiving leaves a connection in state 1 alone, annulling
// one in state 0. So state 0 is released by PM_ARCHIVE but not by PM_ANNUL.
TEST_P(ConnectionReleaseTest, ReleasesTheConnectionUnlessItIsInTheKeptState) {
    connection_state = GetParam().connection;
    // The answer is left unchecked on purpose: the test is about the release alone, which can
    // happen even when the close itself is refused.
    Close(GetParam().code);
    EXPECT_EQ(CountOf(HR_CONN_RELEASE, kConnection), GetParam().released ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionReleaseTest,
                         ::testing::Values(ReleaseCase{"ArchiveNoConnection", PM_ARCHIVE, std::nullopt, false},
                                           ReleaseCase{"ArchiveState0", PM_ARCHIVE, 0, true},
                                           ReleaseCase{"ArchiveState1", PM_ARCHIVE, 1, false},
                                           ReleaseCase{"ArchiveState2", PM_ARCHIVE, 2, true},
                                           ReleaseCase{"ArchiveState3", PM_ARCHIVE, 3, true},
                                           ReleaseCase{"AnnulNoConnection", PM_ANNUL, std::nullopt, false},
                                           ReleaseCase{"AnnulState0", PM_ANNUL, 0, false},
                                           ReleaseCase{"AnnulState1", PM_ANNUL, 1, true},
                                           ReleaseCase{"AnnulState2", PM_ANNUL, 2, true},
                                           ReleaseCase{"AnnulState3", PM_ANNUL, 3, true}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(CloseTest, ArchiveRatesTheServicesClosesSideBAndTellsTheHost) {
    ShowBlank(reference);
    // With no talk time the close request must report a duration of 0, checked below at offset 52.
    SetTalkDuration(reference, 0);
    host.ClearRecords();
    platform::SetTestNow(kLater);

    EXPECT_TRUE(Close(PM_ARCHIVE));

    // No side B service exists beforehand, so archiving has to open and start one before it can
    // charge the notes. The order matters: rating needs a running service, and the close comes
    // last.
    EXPECT_EQ(SubRequests(),
              (std::vector<std::int32_t>{TR_OPEN_SERVICE, TR_START_SERVICE, TR_RATE_SERVICE, TR_CLOSE_SERVICE}));
    const std::vector<TariffCall> closes = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(closes.size(), 1u);
    const base::RecordView close = closes[0].View();
    // 501 is the number of the first service the fake tariff opens, so this proves that the
    // service closed is the one just opened.
    EXPECT_EQ(close.I32(48), 501);
    EXPECT_EQ(close.I32(52), 0);
    EXPECT_EQ(close.I32(64), 0);  // completion code
    EXPECT_EQ(close.ReadChars(72, 1025), "N1");
    EXPECT_EQ(blank->SideBTariff, nullptr);

    EXPECT_EQ(blank->GetStatus(), 5);
    EXPECT_EQ(History(), (std::vector<HistoryEntry>{{Stamp(kNow), Created(42)}, {Stamp(kLater), kArchived}}));
    // The order had no talk time, so the moment of closing is used as its execution time.
    EXPECT_EQ(blank->GetExecTime(), kLater);
    EXPECT_EQ(blank->GetLastOperator(), 42);
    EXPECT_EQ(blank->GetCloseTime(), kLater);
    EXPECT_EQ(CountOf(HR_ARCHIVE_BLANK, kHostHandle), 1u);
    // Archiving leaves the blank in the form.
    EXPECT_TRUE(blank->IsShownInForm());
}

TEST_F(CloseTest, AlreadyRatedNotesAreClosedWithoutAnotherRating) {
    // Rates the notes before the archive, which also opens side B. The close that follows must
    // reuse that rating, otherwise the account would be charged twice for the same notes.
    ASSERT_TRUE(blank->RateServices());
    host.ClearRecords();

    EXPECT_TRUE(Close(PM_ARCHIVE));

    EXPECT_EQ(SubRequests(), std::vector<std::int32_t>{TR_CLOSE_SERVICE});
    EXPECT_EQ(blank->GetStatus(), 5);
}

TEST_F(CloseTest, RefusedArchiveChangesNothingButTheConnectionAndTheRating) {
    ShowBlank(reference);
    connection_state = 2;
    // A negative allowance makes the rating come back as not enough money, although the request
    // itself is answered.
    tariff.rate_allowance = -1;
    const std::size_t history = History().size();
    host.ClearRecords();

    EXPECT_FALSE(Close(PM_ARCHIVE));

    // The connection is released before the rating is known to fail, and the refusal does not
    // bring it back.
    EXPECT_EQ(CountOf(HR_CONN_RELEASE, kConnection), 1u);
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 1u);
    EXPECT_TRUE(TariffCallsOf(TR_CLOSE_SERVICE).empty());
    // The side B service opened for the rating stays with the blank; only a successful close
    // removes it.
    ASSERT_NE(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->GetStatus(), 2);
    EXPECT_EQ(History().size(), history);
    EXPECT_EQ(blank->GetExecTime(), 0.0);
    EXPECT_EQ(blank->GetCloseTime(), 0.0);
    EXPECT_TRUE(host.RequestsOf(HR_ARCHIVE_BLANK).empty());
    EXPECT_EQ(blank->ErrorText, kNoMoney);
    EXPECT_EQ(DisplayTexts(), std::vector<std::string>{kNoMoney});
}

// A host that archives or annuls a settled order again gets no, and the account is not
// charged a second time: the called side stays closed.
TEST_F(CloseTest, ASettledOrderIsNeitherArchivedNorAnnulledAgain) {
    for (const std::int32_t first : {PM_ARCHIVE, PM_ANNUL}) {
        SCOPED_TRACE(first == PM_ARCHIVE ? "archived" : "annulled");
        // Each pass needs a fresh blank, because the one from the pass before is already settled.
        // Access, notes and phone belong to the blank and have to be given again.
        Make();
        Grant(kActive);
        blank->ServNotes = "N1";
        blank->DestPhones = "5551";
        ASSERT_TRUE(Close(first));
        const std::int32_t status = blank->GetStatus();
        const std::size_t history = History().size();
        // Cleared after the first, accepted close, so the empty lists below show that the two
        // repeated messages sent neither tariff nor closing requests.
        host.ClearRecords();

        EXPECT_FALSE(Close(PM_ARCHIVE));
        EXPECT_FALSE(Close(PM_ANNUL));

        EXPECT_TRUE(SubRequests().empty());
        EXPECT_TRUE(host.RequestsOf(HR_ARCHIVE_BLANK).empty());
        EXPECT_TRUE(host.RequestsOf(HR_ANNUL_BLANK).empty());
        EXPECT_EQ(blank->GetStatus(), status);
        EXPECT_EQ(History().size(), history);
    }
}

// A talk time of 0 means that the order never had a talk; any other value is the moment that must
// become the execution time.
struct ExecTimeCase {
    const char* name;
    std::int32_t code;
    double talk_time;
    double exec_time;
};

class ExecTimeTest : public CloseTest, public ::testing::WithParamInterface<ExecTimeCase> {};

TEST_P(ExecTimeTest, IsTheTalkTimeOrTheMomentOfClosing) {
    blank->TalkTime = GetParam().talk_time;
    // The clock stands an hour after kNow and the talk an hour before it. The two moments differ,
    // so the result shows which one the blank took.
    platform::SetTestNow(kNow + kHour);
    EXPECT_TRUE(Close(GetParam().code));
    EXPECT_EQ(blank->GetExecTime(), GetParam().exec_time);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExecTimeTest,
                         ::testing::Values(ExecTimeCase{"ArchiveNeverTalked", PM_ARCHIVE, 0, kNow + kHour},
                                           ExecTimeCase{"ArchiveTalked", PM_ARCHIVE, kNow - kHour, kNow - kHour},
                                           ExecTimeCase{"AnnulNeverTalked", PM_ANNUL, 0, kNow + kHour},
                                           ExecTimeCase{"AnnulTalked", PM_ANNUL, kNow - kHour, kNow - kHour}),
                         [](const ::testing::TestParamInfo<ExecTimeCase>& p) {
                             return std::string(p.param.name);
                         });

// Call B is stopped only when there is both a connection and a call B; the cases remove one of
// them at a time.
struct StopCase {
    const char* name;
    std::int32_t code;
    std::optional<std::int32_t> connection;
    bool call_b;
    bool stopped;
};

class StopCallBTest : public CloseTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopCallBTest, StopsCallBOnlyOnAConnectedBlank) {
    connection_state = GetParam().connection;
    call_b.present = GetParam().call_b;
    EXPECT_TRUE(Close(GetParam().code));
    EXPECT_EQ(CountOf(HR_CALL_STOP, kCallB), GetParam().stopped ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopCallBTest,
                         ::testing::Values(StopCase{"ArchiveConnected", PM_ARCHIVE, 2, true, true},
                                           StopCase{"ArchiveWithoutConnection", PM_ARCHIVE, std::nullopt, true, false},
                                           StopCase{"ArchiveWithoutCallB", PM_ARCHIVE, 2, false, false},
                                           StopCase{"AnnulConnected", PM_ANNUL, 2, true, true},
                                           StopCase{"AnnulWithoutConnection", PM_ANNUL, std::nullopt, true, false}),
                         [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

// A call A of kind 1 is one lent by the session and must go back to it. Kinds 0 and 2 stand for
// calls that are not taken back.
struct SessionCallCase {
    const char* name;
    std::int32_t code;
    bool call_a;
    std::uint8_t kind;
    bool taken_back;
};

class SessionCallTest : public CloseTest, public ::testing::WithParamInterface<SessionCallCase> {};

TEST_P(SessionCallTest, CallLentBySessionIsTakenBack) {
    call_a.present = GetParam().call_a;
    call_a.kind = GetParam().kind;
    Close(GetParam().code);
    const std::vector<std::int32_t> taken = IntsSent(HR_SESSION_TAKE_CALL, kSession);
    // The handle is cast because IntsSent returns signed 32-bit numbers. An empty list means that
    // no take-back request was sent to the session.
    EXPECT_EQ(taken, GetParam().taken_back ? std::vector<std::int32_t>{std::int32_t(kCallA)}
                                           : std::vector<std::int32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionCallTest,
                         ::testing::Values(SessionCallCase{"ArchiveLent", PM_ARCHIVE, true, 1, true},
                                           SessionCallCase{"ArchiveOwn", PM_ARCHIVE, true, 0, false},
                                           SessionCallCase{"ArchiveNoCallA", PM_ARCHIVE, false, 1, false},
                                           SessionCallCase{"AnnulLent", PM_ANNUL, true, 1, true},
                                           SessionCallCase{"AnnulOwn", PM_ANNUL, true, 2, false}),
                         [](const ::testing::TestParamInfo<SessionCallCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(CloseTest, AnnulWithViewAccessClosesSideBThroughThePriceQueryWithoutRating) {
    // Lowers the active account from the set-up to view, so that the annulment has to manage
    // without the right to charge.
    ASSERT_TRUE(blank->Authorize(false));
    // Opened but not started, so there is nothing to rate, and the close must report no duration
    // and no notes.
    blank->SideBTariff = Service(false, false);
    ShowBlank(reference);
    // Taken after the blank is shown, so that LeftTheForm looks only at what the annulment does to
    // the form.
    const std::size_t shown_at = Form().log.size();
    host.ClearRecords();
    platform::SetTestNow(kLater);

    EXPECT_TRUE(Close(PM_ANNUL));

    // The price is asked before side B is closed. A TR_RATE_SERVICE or a new account request here
    // would mean that the blank tried to charge or to raise its access.
    EXPECT_EQ(SubRequests(), (std::vector<std::int32_t>{TR_SERVICES_PRICE, TR_CLOSE_SERVICE}));
    const std::vector<TariffCall> prices = TariffCallsOf(TR_SERVICES_PRICE);
    const std::vector<TariffCall> closes = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(prices.size(), 1u);
    ASSERT_EQ(closes.size(), 1u);
    const base::RecordView price = prices[0].View();
    EXPECT_EQ(price.I32(52), 12);
    EXPECT_EQ(price.ReadChars(64, 65), "5551");
    EXPECT_EQ(price.ReadChars(133, 1025), "N1");
    const base::RecordView close = closes[0].View();
    EXPECT_EQ(close.I32(52), 0);  // an opened service never served anything
    EXPECT_EQ(close.ReadChars(72, 1025), "");
    EXPECT_EQ(blank->SideBTariff, nullptr);
    // The close leaves the account at view; it neither raises nor drops the access.
    EXPECT_EQ(blank->GetAccountState(), kView);

    EXPECT_EQ(blank->GetStatus(), 6);
    EXPECT_EQ(History(), (std::vector<HistoryEntry>{{Stamp(kNow), Created(42)}, {Stamp(kLater), kAnnulled}}));
    EXPECT_EQ(blank->GetLastOperator(), 42);
    EXPECT_EQ(blank->GetCloseTime(), kLater);
    EXPECT_EQ(CountOf(HR_ANNUL_BLANK, kHostHandle), 1u);
    // The annulled blank leaves the form.
    EXPECT_FALSE(blank->IsShownInForm());
    EXPECT_TRUE(LeftTheForm(shown_at, false));
}

// The flag passed to Annul decides whether call A is stopped as well: 0 stops it, 1 leaves it
// running.
struct AnnulFlagCase {
    const char* name;
    std::int32_t flag;
    bool stops_call_a;
};

class AnnulBothSidesTest : public CloseTest, public ::testing::WithParamInterface<AnnulFlagCase> {};

TEST_P(AnnulBothSidesTest, ClosesSideAThenSideB) {
    // Side A is opened first, so the fake tariff numbers it 501 and side B 502. The checks on the
    // two close requests depend on this order.
    blank->SideATariff = Service(true, true);
    blank->SideBTariff = Service(false, true);
    // Non-zero codes, so that the completion code in each close request can be seen to come from
    // the blank's field for that side.
    blank->SideACode = 9;
    blank->SideBCode = 9;
    call_a.present = true;
    call_b.present = true;
    connection_state = 2;
    SetTalkDuration(reference, 30);
    host.ClearRecords();

    // Called directly rather than through PM_ANNUL, because the test has to choose the flag.
    EXPECT_TRUE(blank->Annul(GetParam().flag));

    // Side A goes first and needs no price. The price query belongs to side B, whose close carries
    // the service notes; side A's close has an empty text.
    EXPECT_EQ(SubRequests(), (std::vector<std::int32_t>{TR_CLOSE_SERVICE, TR_SERVICES_PRICE, TR_CLOSE_SERVICE}));
    const std::vector<TariffCall> closes = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0].View().I32(48), 501);
    EXPECT_EQ(closes[0].View().I32(52), 30);
    EXPECT_EQ(closes[0].View().I32(64), 9);
    EXPECT_EQ(closes[0].View().ReadChars(72, 1025), "");
    EXPECT_EQ(closes[1].View().I32(48), 502);
    EXPECT_EQ(closes[1].View().I32(52), 30);
    EXPECT_EQ(closes[1].View().I32(64), 9);
    EXPECT_EQ(closes[1].View().ReadChars(72, 1025), "N1");
    EXPECT_EQ(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideBTariff, nullptr);
    EXPECT_EQ(CountOf(HR_CALL_STOP, kCallA), GetParam().stops_call_a ? 1u : 0u);
    // Call B is stopped whatever the flag is; the flag concerns call A alone.
    EXPECT_EQ(CountOf(HR_CALL_STOP, kCallB), 1u);
    EXPECT_EQ(blank->GetStatus(), 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnnulBothSidesTest,
                         ::testing::Values(AnnulFlagCase{"FlagClear", 0, true}, AnnulFlagCase{"FlagSet", 1, false}),
                         [](const ::testing::TestParamInfo<AnnulFlagCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(StatusTest, AnnulOfABlankThatCannotBeAuthorisedIsRefusedAndReshown) {
    Make();
    blank->DestPhones = "5551";
    // Refuses every account request from here on. The blank was new, so it holds no earlier access
    // to fall back on.
    tariff.access_status = 1;
    ShowBlank(reference);
    const std::size_t shown_at = Form().log.size();
    host.ClearRecords();

    EXPECT_FALSE(Close(PM_ANNUL));

    // The close check and the price query ask to look, the rating asks to act: all refused.
    EXPECT_EQ(AccessModes(),
              (std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW, TR_ACCESS_MODE_VIEW, TR_ACCESS_MODE_ACTIVE}));
    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
    EXPECT_EQ(blank->GetStatus(), 2);
    EXPECT_EQ(History(), (std::vector<HistoryEntry>{{Stamp(kNow), Created(42)}}));
    EXPECT_TRUE(host.RequestsOf(HR_ANNUL_BLANK).empty());
    EXPECT_EQ(blank->GetCloseTime(), 0.0);
    EXPECT_TRUE(blank->IsShownInForm());
    // The form is let go for the annulment and must show the blank again once that is refused, so
    // both entries are expected, in this order.
    EXPECT_TRUE(LeftTheForm(shown_at, true));
}

struct TalkingCase {
    const char* name;
    bool shown;
};

class AnnulWhileTalkingTest : public CloseTest, public ::testing::WithParamInterface<TalkingCase> {};

TEST_P(AnnulWhileTalkingTest, IsRefusedAndOnlyAShownBlankComesBack) {
    // A started service with the connection in state 1 is what makes the blank count as talking,
    // which blocks the annulment.
    blank->SideBTariff = Service(false, true);
    connection_state = 1;
    SetTalkDuration(reference, 12);
    if (GetParam().shown) ShowBlank(reference);
    host.ClearRecords();

    EXPECT_FALSE(Close(PM_ANNUL));

    // The talk is rated as it stands; nothing is closed.
    EXPECT_EQ(SubRequests(), std::vector<std::int32_t>{TR_RATE_SERVICE});
    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].View().U8(64), 0);
    EXPECT_NE(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->GetStatus(), 2);
    EXPECT_EQ(History().size(), 1u);
    EXPECT_TRUE(host.RequestsOf(HR_ANNUL_BLANK).empty());
    // Whether the blank is in the form must come out unchanged: a refusal brings back a shown
    // blank but must not open one that was not shown.
    EXPECT_EQ(blank->IsShownInForm(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnnulWhileTalkingTest,
                         ::testing::Values(TalkingCase{"Shown", true}, TalkingCase{"NotShown", false}),
                         [](const ::testing::TestParamInfo<TalkingCase>& p) {
                             return std::string(p.param.name);
                         });

// The reason is the tariff subsystem's text only when one of its steps failed: a side
// closed without trouble leaves none behind.
TEST_F(CloseTest, AnnulmentTheHostRefusesIsReshownWithItsReason) {
    // Both passes end in a refusal, but for different reasons: first the tariff does not close
    // side B, then side B closes and the host refuses the annulment.
    for (const bool close_refused : {true, false}) {
        SCOPED_TRACE(close_refused ? "side B's close refused" : "side B closed");
        Make();
        Grant(kActive);
        blank->ServNotes = "N1";
        blank->DestPhones = "5551";
        blank->SideBTariff = Service(false, true);
        ShowBlank(reference);
        host.Answer(HR_ANNUL_BLANK, false);
        tariff.error_code = 12;
        // The text is available in both passes, so its absence from the second shows that the
        // blank did not ask for it without a failed tariff step.
        tariff.error_text = kTariffText;
        tariff.close_status = close_refused ? 4 : 0;
        host.ClearRecords();

        EXPECT_FALSE(Close(PM_ANNUL));

        // A side the tariff subsystem did not close keeps the order open: the host is not asked.
        EXPECT_EQ(CountOf(HR_ANNUL_BLANK, kHostHandle), close_refused ? 0u : 1u);
        EXPECT_TRUE(blank->IsShownInForm());
        const std::vector<std::string> texts = DisplayTexts();
        if (close_refused) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), kTariffText);
        } else {
            // Other texts may be shown in this pass; only the tariff's text must not be among
            // them.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), kTariffText), 0);
        }
    }
}

// The host refusing to close the order: while it is asked, it reads the closed order; after
// the refusal the order is open again, on the blank and in its saved record.
class HostRefusesCloseTest : public CloseTest, public ::testing::WithParamInterface<std::int32_t> {};

// Runs the same checks for archiving and annulling; the message picks the request the host refuses
// and the history line that must not remain.
TEST_P(HostRefusesCloseTest, StatusHistoryAndClosingOperatorStayAsTheyWere) {
    const std::int32_t message = GetParam();
    const std::int32_t request = message == PM_ARCHIVE ? HR_ARCHIVE_BLANK : HR_ANNUL_BLANK;
    const std::string& line = message == PM_ARCHIVE ? kArchived : kAnnulled;
    const std::vector<HistoryEntry> before = History();
    std::int32_t status_seen = 0;
    // The handler runs inside Close, so it sees the blank's status at the moment the host is
    // asked: already 5 or 6, although it must be 2 again once the refusal returns.
    host.On(request, [&](pt_handle, const base::RecordView&) {
        status_seen = blank->GetStatus();
        return false;
    });

    EXPECT_FALSE(Close(message));

    EXPECT_EQ(status_seen, message == PM_ARCHIVE ? 5 : 6);
    EXPECT_EQ(blank->GetStatus(), 2);
    EXPECT_EQ(History(), before);
    EXPECT_EQ(blank->GetCloseTime(), 0.0);
    // The order had no closing operator before the attempt, so -1 has to be restored rather than
    // the 42 recorded while closing.
    EXPECT_EQ(blank->GetLastOperator(), -1);
    // The saved record is checked as well, since a line removed only from the history in memory
    // would come back when the blank is next restored.
    EXPECT_EQ(SavedText(reference).find(line), std::string::npos);

    // Accepted a minute later: closed once, with one line.
    platform::SetTestNow(kLater);
    // Replaces the refusing handler, so the same message now succeeds. One more line than before
    // the refusal shows that the failed attempt left nothing behind.
    host.Answer(request, true);
    EXPECT_TRUE(Close(message));
    EXPECT_EQ(blank->GetStatus(), message == PM_ARCHIVE ? 5 : 6);
    EXPECT_EQ(History().back().text, line);
    EXPECT_EQ(History().size(), before.size() + 1);
    EXPECT_EQ(blank->GetLastOperator(), 42);
}

INSTANTIATE_TEST_SUITE_P(ArchiveAndAnnul, HostRefusesCloseTest, ::testing::Values(PM_ARCHIVE, PM_ANNUL),
                         [](const ::testing::TestParamInfo<std::int32_t>& p) {
                             return std::string(p.param == PM_ARCHIVE ? "Archive" : "Annul");
                         });

// ---- Host events ----

struct Event2CCase {
    // Covers the two effects of the event separately: whether the account drops from active to
    // view, and whether the form is refreshed.
    const char* name;
    std::int32_t status;
    Access access;
    bool call_a;
    std::uint8_t call_a_state;
    bool lowered;
    bool refreshed;
};

class Event2CTest : public StatusTest, public ::testing::WithParamInterface<Event2CCase> {};

// Only status 2 reacts beyond emptying the cache: the form is refreshed, and an active account is
// lowered unless call A is present and talking. In state 2 call A keeps the account active, in
// state 0 it does not.
TEST_P(Event2CTest, EmptiesTheNumberCacheAndLowersAnIdleActiveAccount) {
    const Event2CCase& c = GetParam();
    Make();
    Grant(c.access);
    blank->SetStatus(c.status);
    blank->NumberCache->SetValue("5551", "5551,5551,5551");
    call_a.present = c.call_a;
    call_a.state = c.call_a_state;
    ShowBlank(reference);
    // Clears what showing the blank wrote, so a "refresh" at the end of the log can only come from
    // the event.
    Form().log.clear();
    host.ClearRecords();

    ASSERT_TRUE(Send(reference, PM_EVENT_2C).result);

    EXPECT_EQ(blank->NumberCache->Count(), 0);
    // Lowering is done by one new request for view access. In the other cases no access request
    // may be sent at all.
    EXPECT_EQ(AccessModes(), c.lowered ? std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW} : std::vector<std::int32_t>{});
    EXPECT_EQ(blank->GetAccountState(), c.lowered ? kView : c.access);
    // The empty check comes first because back() on an empty log is undefined.
    EXPECT_EQ(!Form().log.empty() && Form().log.back() == "refresh", c.refreshed);
}

INSTANTIATE_TEST_SUITE_P(Cases, Event2CTest,
                         ::testing::Values(Event2CCase{"ActiveWithoutCallA", 2, kActive, false, 0, true, true},
                                           Event2CCase{"ActiveWithIdleCallA", 2, kActive, true, 0, true, true},
                                           Event2CCase{"ActiveWithTalkingCallA", 2, kActive, true, 2, false, true},
                                           Event2CCase{"ViewOnly", 2, kView, false, 0, false, true},
                                           Event2CCase{"Deferred", 1, kActive, false, 0, false, false},
                                           Event2CCase{"Archived", 5, kActive, false, 0, false, false},
                                           Event2CCase{"Annulled", 6, kActive, false, 0, false, false}),
                         [](const ::testing::TestParamInfo<Event2CCase>& p) {
                             return std::string(p.param.name);
                         });

// What each connection state must cause: how many ratings, which numbers each call is told, and
// whether call B is released. There are two running services, so the ratings are two or none.
struct Event27Case {
    const char* name;
    std::int32_t state;
    bool call_b_flag;
    std::size_t forced_ratings;
    std::vector<std::int32_t> notify_a;
    std::vector<std::int32_t> notify_b;
    bool releases_b;
};

class Event27Test : public StatusTest, public ::testing::WithParamInterface<Event27Case> {};

// State 2 is the only case without ratings. In state 1 both calls are told 4. In state 3 call A is
// told 9, while call B is released instead, unless its flag is set.
TEST_P(Event27Test, RatesMarksAndTellsTheCalls) {
    const Event27Case& c = GetParam();
    Make();
    Grant(kActive);
    blank->ServNotes = "N1";
    blank->SideATariff = Service(true, true);
    blank->SideBTariff = Service(false, true);
    // The same duration applies to both sides, so each rating must report 20 at offset 52.
    SetTalkDuration(reference, 20);
    call_a.present = true;
    call_b.present = true;
    call_b.flag = c.call_b_flag;
    host.ClearRecords();

    Message m(14);
    // The state is a 32-bit number at offset 9, and the single byte at 13 is the last of the
    // 14-byte message.
    m.I32(9, c.state).U8(13, 1);
    ASSERT_TRUE(Send(reference, PM_EVENT_27, m).result);

    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), c.forced_ratings);
    for (const TariffCall& rate : rates) {
        EXPECT_EQ(rate.View().U8(64), 0);
        EXPECT_EQ(rate.View().I32(52), 20);
    }
    // Both services were running when the state changed.
    EXPECT_EQ(blank->SideACode, 8);
    // The completion code is set in every case, even in state 2, where nothing is rated.
    EXPECT_EQ(blank->SideBCode, 8);
    EXPECT_EQ(IntsSent(HR_CALL_NOTIFY_STATE, kCallA), c.notify_a);
    EXPECT_EQ(IntsSent(HR_CALL_NOTIFY_STATE, kCallB), c.notify_b);
    EXPECT_EQ(CountOf(HR_CALL_RELEASE, kCallB), c.releases_b ? 1u : 0u);
    EXPECT_EQ(CountOf(HR_CALL_RELEASE, kCallA), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Event27Test,
                         ::testing::Values(Event27Case{"Waiting", 1, false, 2, {4}, {4}, false},
                                           Event27Case{"InService", 2, false, 0, {}, {}, false},
                                           Event27Case{"Ended", 3, false, 2, {9}, {}, true},
                                           Event27Case{"EndedCallBFlagged", 3, true, 2, {9}, {}, false},
                                           Event27Case{"Other", 4, false, 2, {}, {}, false}),
                         [](const ::testing::TestParamInfo<Event27Case>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(StatusTest, Event27MarksOnlyStartedServices) {
    Make();
    Grant(kActive);
    blank->ServNotes = "N1";
    blank->DestPhones = "5551";
    ASSERT_TRUE(blank->RateServices());  // side B finally rated
    // Opened but not started, so the event must pass over it. The code 3 set next is a marker that
    // would be overwritten if it did not.
    blank->SideATariff = Service(true, false);
    blank->SideACode = 3;

    Message m(14);
    // State 2 causes no ratings, so only the marking of the two sides is under test here.
    m.I32(9, 2);
    ASSERT_TRUE(Send(reference, PM_EVENT_27, m).result);

    // Side B was already finally rated, so it no longer counts as running and its code stays 0.
    EXPECT_EQ(blank->SideBCode, 0);
    EXPECT_EQ(blank->SideACode, 3);
}

TEST_F(StatusTest, WaitingStateIsToldToTheCallsThatAreThere) {
    Make();
    call_a.present = true;
    host.ClearRecords();
    // Called directly to test the notification apart from the ratings and marking that the event
    // also brings.
    blank->NotifyCallsOfState(1, 0);
    EXPECT_EQ(IntsSent(HR_CALL_NOTIFY_STATE, kCallA), std::vector<std::int32_t>{4});
    EXPECT_TRUE(host.RequestsOf(HR_CALL_RELEASE).empty());
    // One notification in total: call A gets it, and nothing is sent to the absent call B.
    EXPECT_EQ(host.RequestsOf(HR_CALL_NOTIFY_STATE).size(), 1u);
}

}  // namespace
}  // namespace pt::service::testing
