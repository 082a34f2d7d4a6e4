// The checks of the service blank: account authorisation, the execute check and the
// execution itself, the rating of the services against the account, and the close check.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/blank/blank_tar_service.h"
#include "src/blank/tariff_time.h"
#include "src/plugin/tariff_record.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

// One second as a fraction of a day, the unit of the times in the records. It is the tolerance
// where a sent time may differ from kNow by less than a second.
constexpr double kSecond = 1.0 / 86400.0;

// The expected texts are Windows-1251 bytes, as the blank holds them, and are compared byte for
// byte. The case tables below store the addresses of these strings and read them only when a test
// runs.
const std::string kNotAuthorised(std::string("Бланк не авторизован!"_w1251));
const std::string kNoCaller(std::string("Нет вызывающего абонента!"_w1251));
const std::string kNoCalledParty(std::string("Не введен телефон вызываемого абонента!"_w1251));
const std::string kNoMoney(std::string("Недостаточно денег для оплаты услуг!"_w1251));
// Planted in ErrorText before a call, so that a test can tell a reason that was kept from one that
// was replaced or cleared.
const std::string kEarlierReason(std::string("Счет не найден"_w1251));
const std::string kTariffText(std::string("Тариф не определен"_w1251));

// The numbers equal what GetAccountState returns, so the tests compare the two directly.
enum Access : std::uint8_t { kNone = 0, kView = 1, kActive = 2 };

// A live blank whose host keeps answering its tariff key, as a host does for a blank it
// knows; the tariff subsystem's error text is empty until a test makes it refuse.
class ChecksTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Cleared before the blank is created. Tests that expect a tariff text set their own, and
        // the others can require an empty ErrorText.
        tariff.error_text.clear();
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        host.ClearRecords();
    }

    // Brings the account to `access` with the subsystem granting, then forgets the requests.
    void Grant(Access access) {
        // Nothing is sent for kNone: a new blank is already unauthorised. Grant therefore only
        // raises a fresh blank and cannot take access away.
        if (access == kNone) return;
        tariff.access_status = 0;
        // A failed ASSERT in this helper leaves only Grant; the test records the failure and runs
        // on.
        ASSERT_TRUE(blank->Authorize(access == kActive));
        ASSERT_EQ(blank->GetAccountState(), access);
        // Only the traces are forgotten. The account state stays, and so does the note catalogue
        // that the first grant loaded, which is why later grants in a test need no catalogue
        // request.
        host.ClearRecords();
        Form().log.clear();
    }

    // The access modes asked for, in order.
    std::vector<std::int32_t> AccessModes() const {
        std::vector<std::int32_t> modes;
        // Offset 56 of the access record holds the mode. Refused requests are listed too, since
        // the list is built from what was sent and not from the answers.
        for (const TariffCall& call : TariffCallsOf(TR_ACCOUNT_ACCESS)) modes.push_back(call.View().I32(56));
        return modes;
    }

    bool FormLogHas(const std::string& entry) const {
        // The whole entry must match, so "blanktext:" alone is found only when the text sent to
        // the form was empty.
        for (const std::string& line : Form().log)
            if (line == entry) return true;
        return false;
    }

    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

// ---- Authorize ----

TEST_F(ChecksTest, GrantedAccessShowsTheRebuiltPanelAndLoadsTheCatalogue) {
    // The blank has to be in the form before it is authorised, or the form log would have no panel
    // text and no refresh to find. The log is then cleared of what showing the blank wrote.
    ShowBlank(reference);
    Form().log.clear();
    tariff.catalogue = {{1001, "N1", "Help"}, {1002, "N2", "Wake"}};
    // A grant must clear an old reason as well, as checked below.
    blank->ErrorText = kEarlierReason;

    ASSERT_TRUE(blank->Authorize(false));

    EXPECT_EQ(blank->GetAccountState(), kView);
    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW});
    ASSERT_FALSE(blank->InfoPanelHtml.empty());
    // The same panel text has to be in three places: InfoPanelHtml, DisplayText and the form's
    // log.
    EXPECT_EQ(blank->DisplayText, blank->InfoPanelHtml);
    EXPECT_TRUE(FormLogHas("blanktext:" + blank->InfoPanelHtml));
    EXPECT_EQ(TariffCallsOf(TR_NOTE_CATALOGUE).size(), 1u);
    EXPECT_EQ(blank->NoteCatalogue->Count(), 2);
    EXPECT_TRUE(blank->ErrorText.empty());
    EXPECT_TRUE(FormLogHas("refresh"));
    // The panel is the blank's own text: nothing goes to the host's display line.
    EXPECT_TRUE(DisplayTexts().empty());
}

struct AuthorizeCase {
    const char* name;
    Access before;
    bool activate;
    std::int32_t status;  // the subsystem's answer to the access request
    bool granted;
    Access after;
    // Counts the requests made by the tested call only; Grant has already cleared those of the
    // preparation.
    std::size_t catalogue_requests;
    int catalogue_size;  // the subsystem offers two notes
};

class AuthorizeTest : public ChecksTest, public ::testing::WithParamInterface<AuthorizeCase> {};

TEST_P(AuthorizeTest, MovesTheStateAndRefreshesWhatDependsOnIt) {
    const AuthorizeCase& c = GetParam();
    // Must be set before Grant, which loads the catalogue when it raises the access. Set later,
    // the cases that begin with access would hold an empty catalogue and their expected size of 2
    // would fail.
    tariff.catalogue = {{1001, "N1", "Help"}, {1002, "N2", "Wake"}};
    Grant(c.before);
    // A marker for the panel: it must survive a refusal and be replaced on a grant.
    blank->DisplayText = "old";
    blank->ErrorText = kEarlierReason;
    // Set after Grant, which puts the status back to 0 to get its own access granted.
    tariff.access_status = c.status;

    EXPECT_EQ(blank->Authorize(c.activate), c.granted);

    EXPECT_EQ(AccessModes(),
              std::vector<std::int32_t>{c.activate ? TR_ACCESS_MODE_ACTIVE : TR_ACCESS_MODE_VIEW});
    EXPECT_EQ(blank->GetAccountState(), c.after);
    // Only a granted access rebuilds the panel.
    if (c.granted)
        EXPECT_EQ(blank->DisplayText, blank->InfoPanelHtml);
    else
        EXPECT_EQ(blank->DisplayText, "old");
    EXPECT_EQ(TariffCallsOf(TR_NOTE_CATALOGUE).size(), c.catalogue_requests);
    EXPECT_EQ(blank->NoteCatalogue->Count(), c.catalogue_size);
    // Authorize leaves no reason behind even when it is refused; a caller that wants one has to
    // set it.
    EXPECT_TRUE(blank->ErrorText.empty());
}

// The catalogue follows the state. It is requested only on the step from no access to some access,
// kept while access moves between view and active, and emptied when access is lost.
// ViewRaisedToActive thus makes 0 requests and still has 2 notes, while ViewLostOnRefusal ends
// with 0 notes. ActiveKeptOnRefusal keeps both its state and its notes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthorizeTest,
    ::testing::Values(AuthorizeCase{"ViewGranted", kNone, false, 0, true, kView, 1, 2},
                      AuthorizeCase{"ActiveGranted", kNone, true, 0, true, kActive, 1, 2},
                      AuthorizeCase{"RefusedStaysUnauthorised", kNone, false, 1, false, kNone, 0, 0},
                      AuthorizeCase{"ViewRaisedToActive", kView, true, 0, true, kActive, 0, 2},
                      AuthorizeCase{"ActiveLoweredToView", kActive, false, 0, true, kView, 0, 2},
                      AuthorizeCase{"ActiveKeptOnRefusal", kActive, false, 1, false, kActive, 0, 2},
                      AuthorizeCase{"ViewLostOnRefusal", kView, false, 1, false, kNone, 0, 0},
                      AuthorizeCase{"ViewLostOnRefusedActivation", kView, true, 1, false, kNone, 0, 0}),
    [](const ::testing::TestParamInfo<AuthorizeCase>& p) { return std::string(p.param.name); });

TEST_F(ChecksTest, BlankWithoutTariffKeyCannotBeAuthorisedNorExecuted) {
    host_tariff_key.reset();
    // Caller and phone are in order, so the missing authorisation is the only thing left to
    // refuse.
    call_a.present = true;
    blank->DestPhones = "5551";

    EXPECT_FALSE(blank->Authorize(false));
    EXPECT_EQ(blank->GetAccountState(), kNone);
    EXPECT_FALSE(blank->CanExecute());
    EXPECT_EQ(blank->ErrorText, kNotAuthorised);

    EXPECT_FALSE(blank->Execute());
    // Without a key no tariff request of any kind goes out, neither for Authorize nor for the
    // access that Execute needs.
    EXPECT_TRUE(host.TariffCalls().empty());
    EXPECT_TRUE(host.RequestsOf(HR_EXECUTE_BLANK).empty());
}

// ---- CanExecute ----

struct CanExecuteCase {
    const char* name;
    Access access;
    bool a_present;
    // State 2 counts as connected. A call that is present in state 1 is treated like no call at
    // all, for side A and side B alike.
    std::uint8_t a_state;
    bool b_present;
    std::uint8_t b_state;
    const char* dest_phones;
    bool form_updating;
    bool earlier_reason;  // ErrorText already holds kEarlierReason
    bool answer;
    const std::string* error;  // nil: empty
};

class CanExecuteTest : public ChecksTest, public ::testing::WithParamInterface<CanExecuteCase> {};

TEST_P(CanExecuteTest, AnswersWithItsReason) {
    const CanExecuteCase& c = GetParam();
    Grant(c.access);
    call_a.present = c.a_present;
    call_a.state = c.a_state;
    call_b.present = c.b_present;
    call_b.state = c.b_state;
    blank->DestPhones = c.dest_phones;
    if (c.form_updating) {
        // The update count belongs to the form, so the blank must be shown in it first. A count
        // above zero stands for a form that is still being filled.
        ShowBlank(reference);
        Form().update_count = 1;
    }
    // Set after Grant, because Authorize clears ErrorText and would wipe the planted reason.
    blank->ErrorText = c.earlier_reason ? kEarlierReason : std::string();

    EXPECT_EQ(blank->CanExecute(), c.answer);
    EXPECT_EQ(blank->ErrorText, c.error ? *c.error : std::string());
    // Checking asks nothing of the account and tells the host nothing.
    EXPECT_TRUE(host.TariffCalls().empty());
    EXPECT_TRUE(DisplayTexts().empty());
}

// The checks run in order: authorisation, then call A, then the called party, which is either a
// destination phone or a connected call B. The first failure answers. A missing authorisation does
// not overwrite an earlier reason, while the two call checks do. While the form fills, the answer
// is still false but ErrorText is left as it was. With call A connected and view access, phone
// "5551" passes without call B; with no phone, call B passes in state 2 and fails in state 1. A
// passing check does not clear an earlier reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanExecuteTest,
    ::testing::Values(
        CanExecuteCase{"NotAuthorised", kNone, true, 2, false, 0, "5551", false, false, false, &kNotAuthorised},
        CanExecuteCase{"NotAuthorisedKeepsAnEarlierReason", kNone, true, 2, false, 0, "5551", false, true, false,
                       &kEarlierReason},
        CanExecuteCase{"NotAuthorisedWhileTheFormFills", kNone, true, 2, false, 0, "5551", true, false, false, nullptr},
        CanExecuteCase{"NoCallA", kView, false, 2, false, 0, "5551", false, false, false, &kNoCaller},
        CanExecuteCase{"CallANotConnectedReplacesAnEarlierReason", kActive, true, 1, false, 0, "5551", false, true,
                       false, &kNoCaller},
        CanExecuteCase{"CallANotConnectedWhileTheFormFills", kView, true, 1, false, 0, "5551", true, true, false,
                       &kEarlierReason},
        CanExecuteCase{"NoCalledParty", kView, true, 2, false, 0, "", false, false, false, &kNoCalledParty},
        CanExecuteCase{"CallBNotConnected", kView, true, 2, true, 1, "", false, true, false, &kNoCalledParty},
        CanExecuteCase{"NoCalledPartyWhileTheFormFills", kView, true, 2, false, 0, "", true, false, false, nullptr},
        CanExecuteCase{"DestinationPhoneWithoutCallB", kView, true, 2, false, 0, "5551", false, true, true,
                       &kEarlierReason},
        CanExecuteCase{"ConnectedCallBWithoutDestinationPhone", kActive, true, 2, true, 2, "", false, false, true,
                       nullptr}),
    [](const ::testing::TestParamInfo<CanExecuteCase>& p) { return std::string(p.param.name); });

// ---- Execute ----

TEST_F(ChecksTest, RefusedAccountClearsThePanelAndNeverReachesTheHost) {
    ShowBlank(reference);
    blank->DisplayText = "panel";
    // Caller and phone would pass the check, so only the refused account can stop the execution.
    call_a.present = true;
    blank->DestPhones = "5551";
    tariff.access_status = 1;

    EXPECT_FALSE(blank->Execute());

    // Active access is asked for once. After the refusal there is no second try with view access.
    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_ACTIVE});
    EXPECT_TRUE(blank->DisplayText.empty());
    // The form is told of the empty text too; otherwise it would go on showing the old panel.
    EXPECT_TRUE(FormLogHas("blanktext:"));
    EXPECT_TRUE(DisplayTexts().empty());
    EXPECT_TRUE(host.RequestsOf(HR_EXECUTE_BLANK).empty());
}

TEST_F(ChecksTest, ExecutesAConnectedCallerToATypedPhoneAndFallsBackToView) {
    call_a.present = true;
    blank->DestPhones = "5551,5552";
    // The added phones are used up by an execution the host accepted, so the list must be empty
    // afterwards.
    blank->AddedDestPhones = "5552";

    EXPECT_TRUE(blank->Execute());

    EXPECT_EQ(CountOf(HR_EXECUTE_BLANK, kHostHandle), 1u);
    EXPECT_TRUE(blank->AddedDestPhones.empty());
    // Active access to execute; until the host connects the order it is only looked at.
    EXPECT_EQ(AccessModes(), (std::vector<std::int32_t>{TR_ACCESS_MODE_ACTIVE, TR_ACCESS_MODE_VIEW}));
    EXPECT_EQ(blank->GetAccountState(), kView);
    EXPECT_TRUE(DisplayTexts().empty());
}

TEST_F(ChecksTest, RefusedCheckIsShownAndTheHostIsNotAsked) {
    // A phone but no call A: the account is granted, and the check that follows it fails on the
    // caller.
    blank->DestPhones = "5551";

    EXPECT_FALSE(blank->Execute());

    EXPECT_TRUE(host.RequestsOf(HR_EXECUTE_BLANK).empty());
    // Shown once: the operator reads the reason, not the same line twice.
    EXPECT_EQ(DisplayTexts(), std::vector<std::string>{kNoCaller});
    // The fallback to view happens after a failed check as well, so a refused execution does not
    // leave the account in active access.
    EXPECT_EQ(AccessModes(), (std::vector<std::int32_t>{TR_ACCESS_MODE_ACTIVE, TR_ACCESS_MODE_VIEW}));
    EXPECT_EQ(blank->GetAccountState(), kView);
}

TEST_F(ChecksTest, ConnectedBlankIsExecutedWithoutTheChecksAndKeepsActiveAccess) {
    Grant(kActive);
    // Connection state 2 takes the short way. There is no caller and no destination phone here, so
    // the ordinary check would have refused.
    connection_state = 2;
    blank->AddedDestPhones = "5552";

    EXPECT_TRUE(blank->Execute());

    EXPECT_EQ(CountOf(HR_EXECUTE_BLANK, kHostHandle), 1u);
    // Unlike the first execution, this one leaves the added phones in place and sends no tariff
    // request.
    EXPECT_EQ(blank->AddedDestPhones, "5552");
    EXPECT_TRUE(host.TariffCalls().empty());
    EXPECT_EQ(blank->GetAccountState(), kActive);
}

TEST_F(ChecksTest, HostRefusingTheExecutionIsTheAnswer) {
    Grant(kActive);
    connection_state = 2;
    // The blank is connected, so no check can be the cause: the false comes from the host and is
    // passed on, after exactly one request.
    host.Answer(HR_EXECUTE_BLANK, false);
    EXPECT_FALSE(blank->Execute());
    EXPECT_EQ(CountOf(HR_EXECUTE_BLANK, kHostHandle), 1u);
}

// ---- RateServices ----

class RateServicesTest : public ChecksTest {
protected:
    void SetUp() override {
        ChecksTest::SetUp();
        // With active access in place RateServices has no access to ask for, so the tests see only
        // the open, start and rate requests.
        Grant(kActive);
        blank->ServNotes = "N1,N2";
        blank->DestPhones = "5551";
        // Number and channel are filled in even where call B is absent, so a test can show that
        // they are not used then.
        call_b.number = "7771";
        call_b.channel = 9;
        // The 75 must come back as the duration in the rating record.
        SetTalkDuration(reference, 75);
        host.ClearRecords();
    }
};

struct SideBCase {
    const char* name;
    bool call_b;
    const char* service_name;
    std::int32_t channel;
};

class RateServicesFirstTest : public RateServicesTest, public ::testing::WithParamInterface<SideBCase> {};

// The first rating walks the whole chain: open, start, final rating, one request each. The notes
// go out in all three records and the phone in the first two.
TEST_P(RateServicesFirstTest, OpensStartsAndRatesTheServicesFinally) {
    const SideBCase& c = GetParam();
    call_b.present = c.call_b;
    // A stale code that a successful run must set back to 0.
    blank->SideBCode = 77;

    ASSERT_TRUE(blank->RateServices());

    const std::vector<TariffCall> opens = TariffCallsOf(TR_OPEN_SERVICE);
    ASSERT_EQ(opens.size(), 1u);
    const base::RecordView open = opens[0].View();
    EXPECT_EQ(open.I32(48), 0);   // the called side's mode
    EXPECT_EQ(open.I32(52), 12);  // service type
    // Compared with a tolerance because the time is sent in whole seconds and need not equal kNow
    // exactly.
    EXPECT_NEAR(open.F64(56), kNow, kSecond);
    EXPECT_EQ(open.ReadChars(64, 65), "5551");
    EXPECT_EQ(open.ReadChars(133, 1025), "N1,N2");
    EXPECT_EQ(open.I32(1162), -1);
    // The service name is call B's number, or empty without call B, whatever number the absent
    // call holds.
    EXPECT_EQ(open.ReadChars(1190, 65), c.service_name);
    EXPECT_EQ(opens[0].key, kBlankKey);

    const std::vector<TariffCall> starts = TariffCallsOf(TR_START_SERVICE);
    ASSERT_EQ(starts.size(), 1u);
    const base::RecordView start = starts[0].View();
    EXPECT_EQ(start.I32(48), 501);
    EXPECT_EQ(start.F64(52), -1.0);  // the start flag
    // The channel comes from call B as well, with -1 standing for no call.
    EXPECT_EQ(start.I32(60), c.channel);
    EXPECT_NEAR(start.F64(68), kNow, kSecond);
    EXPECT_EQ(start.I32(76), 0);
    EXPECT_EQ(start.ReadChars(80, 65), "5551");
    EXPECT_EQ(start.ReadChars(149, 1025), "N1,N2");

    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), 1u);
    const base::RecordView rate = rates[0].View();
    EXPECT_EQ(rate.I32(48), 501);
    EXPECT_EQ(rate.I32(52), 75);
    EXPECT_EQ(rate.U8(64), 1);  // final
    EXPECT_EQ(rate.ReadChars(73, 1025), "N1,N2");

    ASSERT_NE(blank->SideBTariff, nullptr);
    // The final state is what lets a later call with the same notes return without rating again.
    EXPECT_EQ(blank->SideBTariff->GetState(), blank::tBlankTarService::kFinallyRated);
    EXPECT_EQ(blank->SideBCode, 0);
    EXPECT_TRUE(blank->ErrorText.empty());
    EXPECT_TRUE(host.RequestsOf(HR_SET_DISPLAY_TEXT).empty());
}

// Without call B the record has an empty name and channel -1, although the fixture set "7771" and
// 9. With call B those two values are sent.
INSTANTIATE_TEST_SUITE_P(Cases, RateServicesFirstTest,
                         ::testing::Values(SideBCase{"WithoutCallB", false, "", -1},
                                           SideBCase{"WithCallB", true, "7771", 9}),
                         [](const ::testing::TestParamInfo<SideBCase>& p) { return std::string(p.param.name); });

TEST_F(RateServicesTest, FinalRatingIsSentByteForByte) {
    ASSERT_TRUE(blank->RateServices());

    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), 1u);
    // The notes field takes 1025 bytes from offset 73 and ends at 1098. The 48 bytes after it are
    // expected to be zero, as are the gaps before it.
    std::vector<std::uint8_t> expected(1146, 0);
    const base::RecordView e(expected.data(), expected.size());
    e.SetI32(0, 1146);
    e.SetI32(4, TR_RATE_SERVICE);
    e.SetI32(12, plugin::kTariffParam);
    e.SetI64(16, kBlankKey);
    e.SetI32(24, plugin::kReplyCodePreset);
    e.SetI32(28, plugin::kReplyStatusPreset);
    e.SetI32(48, 501);
    e.SetI32(52, 75);
    // The expected time goes through the same conversion as the sent one, so the doubles can be
    // compared bit for bit instead of with a tolerance.
    e.SetF64(56, blank::TariffTimeToSecond(kNow));
    e.SetU8(64, 1);
    e.SetF64(65, blank::TariffTimeToSecond(kNow));  // the open's time: no rating before
    e.WriteChars(73, 1025, "N1,N2");
    EXPECT_EQ(rates[0].bytes, expected);
    EXPECT_EQ(rates[0].key, kBlankKey);
}

TEST_F(RateServicesTest, UnchangedNotesAreRatedOnlyOnce) {
    ASSERT_TRUE(blank->RateServices());
    // All tariff requests are counted, not just ratings, so a repeated access, open or start would
    // be noticed too.
    const std::size_t requests = host.TariffCalls().size();

    EXPECT_TRUE(blank->RateServices());
    EXPECT_EQ(host.TariffCalls().size(), requests);

    // Other notes: the service already runs, so it is only rated again.
    blank->ServNotes = "N1";
    // A service that is already finally rated may be rated again: changed notes lead to a second
    // final rating under the same open and start.
    EXPECT_TRUE(blank->RateServices());
    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[1].View().ReadChars(73, 1025), "N1");
    EXPECT_EQ(rates[1].View().U8(64), 1);
    EXPECT_EQ(TariffCallsOf(TR_OPEN_SERVICE).size(), 1u);
    EXPECT_EQ(TariffCallsOf(TR_START_SERVICE).size(), 1u);
}

// An order without notes whose side B was only opened at call B's connection: its talk is
// still to be charged.
TEST_F(RateServicesTest, AnOnlyOpenedServiceOfAnOrderWithoutNotesIsStartedAndRated) {
    // With no notes there is nothing new to compare, so it has to be the state of the service that
    // makes RateServices act.
    blank->ServNotes.clear();
    call_b.present = true;
    ASSERT_TRUE(blank->OpenSideBTariff());
    // Forgets the open made by the preparation, so that an empty list below proves the service was
    // not opened twice.
    host.ClearRecords();

    ASSERT_TRUE(blank->RateServices());

    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
    EXPECT_EQ(TariffCallsOf(TR_START_SERVICE).size(), 1u);
    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].View().I32(52), 75);
    EXPECT_EQ(rates[0].View().U8(64), 1);
    EXPECT_EQ(blank->SideBTariff->GetState(), blank::tBlankTarService::kFinallyRated);
}

// "n1,n2" after "N1,N2" counts as a change and leads to a second rating.
TEST_F(RateServicesTest, NotesAreComparedWithTheirLetterCase) {
    ASSERT_TRUE(blank->RateServices());
    blank->ServNotes = "n1,n2";
    EXPECT_TRUE(blank->RateServices());
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 2u);
}

struct AllowanceCase {
    const char* name;
    std::int32_t allowance;
    bool answer;
    const std::string* error;
};

class AllowanceTest : public RateServicesTest, public ::testing::WithParamInterface<AllowanceCase> {};

// The rating itself succeeds in these cases; only the sign of the returned allowance decides. With
// -1 the answer is false and the reason is the lack of money, while 0 is still enough to pay.
TEST_P(AllowanceTest, NegativeAllowanceMeansTheAccountCannotPay) {
    tariff.rate_allowance = GetParam().allowance;
    EXPECT_EQ(blank->RateServices(), GetParam().answer);
    EXPECT_EQ(blank->ErrorText, GetParam().error ? *GetParam().error : std::string());
}

INSTANTIATE_TEST_SUITE_P(Cases, AllowanceTest,
                         ::testing::Values(AllowanceCase{"MinusOne", -1, false, &kNoMoney},
                                           AllowanceCase{"Zero", 0, true, nullptr},
                                           AllowanceCase{"Positive", 1, true, nullptr}),
                         [](const ::testing::TestParamInfo<AllowanceCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(RateServicesTest, RefusalIsShownWhileTheBlankIsInTheForm) {
    tariff.rate_allowance = -1;
    EXPECT_FALSE(blank->RateServices());
    EXPECT_TRUE(DisplayTexts().empty());

    ShowBlank(reference);
    // The refused notes are rated afresh, which is why the same refusal comes up again and can now
    // be shown. Outside the form it is found in ErrorText only.
    EXPECT_FALSE(blank->RateServices());
    EXPECT_EQ(DisplayTexts(), std::vector<std::string>{kNoMoney});
}

// A second try with the same notes must not pass what the first one refused.
TEST_F(RateServicesTest, NotesTheAccountCouldNotPayAreRatedAgain) {
    tariff.rate_allowance = -1;
    EXPECT_FALSE(blank->RateServices());
    EXPECT_FALSE(blank->RateServices());
    EXPECT_EQ(blank->ErrorText, kNoMoney);
    // One rating per try: a refusal is not remembered as done, although the notes did not change.
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 2u);

    tariff.rate_allowance = 5;
    EXPECT_TRUE(blank->RateServices());
    // A rating that succeeds has to remove the reason left by the refused ones.
    EXPECT_TRUE(blank->ErrorText.empty());
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 3u);
}

TEST_F(RateServicesTest, FailedRatingGivesTheTariffTextAndIsTriedAgain) {
    // Here the request itself fails, unlike a negative allowance, so the reason is the subsystem's
    // text and not the fixed one about money.
    tariff.rate_status = 4;
    tariff.error_code = 7;
    tariff.error_text = kTariffText;

    EXPECT_FALSE(blank->RateServices());
    EXPECT_EQ(blank->ErrorText, kTariffText);
    // The started service gets a second final rating when the first fails.
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 2u);

    EXPECT_FALSE(blank->RateServices());
    // The service was started by the first try, so this one sends a single rating: 2 + 1 = 3.
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 3u);

    tariff.rate_status = 0;
    EXPECT_TRUE(blank->RateServices());
    EXPECT_TRUE(blank->ErrorText.empty());
    // Three tries share one start. A failed rating leaves the service running, ready to be rated
    // again.
    EXPECT_EQ(TariffCallsOf(TR_START_SERVICE).size(), 1u);
}

TEST_F(RateServicesTest, RefusedOpenLeavesNoServiceAndTheTariffText) {
    tariff.open_status = 2;
    tariff.error_text = kTariffText;

    EXPECT_FALSE(blank->RateServices());

    // A service that could not be opened is not kept, so SideBTariff remains null and must be
    // tested before use.
    EXPECT_EQ(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->ErrorText, kTariffText);
    EXPECT_TRUE(TariffCallsOf(TR_START_SERVICE).empty());
    EXPECT_TRUE(TariffCallsOf(TR_RATE_SERVICE).empty());
}

TEST_F(RateServicesTest, RefusedStartIsNotRated) {
    tariff.start_status = 3;
    tariff.error_text = kTariffText;

    EXPECT_FALSE(blank->RateServices());

    // After a refused start the opened service is kept, in contrast to a refused open.
    ASSERT_NE(blank->SideBTariff, nullptr);
    EXPECT_EQ(blank->SideBTariff->GetState(), blank::tBlankTarService::kOpened);
    EXPECT_EQ(blank->ErrorText, kTariffText);
    EXPECT_TRUE(TariffCallsOf(TR_RATE_SERVICE).empty());
}

TEST_F(RateServicesTest, AsksForActiveAccessAndStopsWithoutIt) {
    // The fixture holds active access, so this lowers it to view. Without that step RateServices
    // would have nothing to ask for.
    ASSERT_TRUE(blank->Authorize(false));
    host.ClearRecords();
    tariff.access_status = 1;

    EXPECT_FALSE(blank->RateServices());

    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_ACTIVE});
    // Access comes before everything else: when it is refused, no service is opened and no rating
    // is tried.
    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
    EXPECT_EQ(blank->SideBTariff, nullptr);
}

TEST_F(RateServicesTest, ViewAccessIsRaisedBeforeRating) {
    ASSERT_TRUE(blank->Authorize(false));
    // Drops the view request made just above, leaving the raise to active as the one mode in the
    // list.
    host.ClearRecords();

    EXPECT_TRUE(blank->RateServices());

    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_ACTIVE});
    EXPECT_EQ(blank->GetAccountState(), kActive);
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 1u);
}

// ---- CheckCanClose ----

enum class SideB { kNoService, kOpened, kStarted };

struct CloseCase {
    const char* name;
    // An empty value means there is no connection at all, which is not the same as 0, a connection
    // that is idle. In the cases below only 1 prevents closing.
    std::optional<std::int32_t> connection;
    SideB side_b;
    Access access;
    std::int32_t access_status;  // for a view request the check may make
    bool answer;
    std::size_t interim_ratings;
    std::vector<std::int32_t> access_modes;
    // Also tells whether the check authorised on its way, since Authorize clears the earlier
    // reason.
    bool reason_kept;  // the text is the earlier reason; else empty
};

class CheckCanCloseTest : public ChecksTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CheckCanCloseTest, AnswersAndReportsTheReason) {
    const CloseCase& c = GetParam();
    Grant(c.access);
    SetTalkDuration(reference, 40);
    blank->ServNotes = "N1";
    if (c.side_b != SideB::kNoService) {
        // The service is created directly and not through RateServices, which would run on to a
        // final rating. In this way it can be stopped as merely opened or as started.
        blank->SideBTariff = blank->CreateTariffService("", "5551", false, -1, "");
        ASSERT_NE(blank->SideBTariff, nullptr);
        if (c.side_b == SideB::kStarted) {
            ASSERT_TRUE(blank->SideBTariff->Start(-1, 0, true, "", "5551", kNow));
        }
    }
    // Connection and access status are set only after the preparation, so that Grant and the start
    // run under the fixture's own settings.
    connection_state = c.connection;
    tariff.access_status = c.access_status;
    host.ClearRecords();
    // Planted last, because Grant clears ErrorText on its way.
    blank->ErrorText = kEarlierReason;

    // The marker shows that the text is written even when the reason is empty; an untouched
    // argument would still read "unset".
    std::string text = "unset";
    EXPECT_EQ(blank->CheckCanClose(text), c.answer);

    const std::vector<TariffCall> rates = TariffCallsOf(TR_RATE_SERVICE);
    ASSERT_EQ(rates.size(), c.interim_ratings);
    for (const TariffCall& rate : rates) {
        // A talk in progress is rated for an interim result only. Its duration so far and the
        // current notes are sent, but the final flag stays 0.
        EXPECT_EQ(rate.View().U8(64), 0);  // not final
        EXPECT_EQ(rate.View().I32(52), 40);
        EXPECT_EQ(rate.View().ReadChars(73, 1025), "N1");
    }
    EXPECT_EQ(AccessModes(), c.access_modes);
    EXPECT_EQ(text, c.reason_kept ? kEarlierReason : std::string());
}

// Only a talk in progress blocks closing, and only a started service is rated then; an opened one
// is not. View access is requested when the blank has none, except with an idle connection, where
// nothing is asked. In the first case that request is refused and closing is still allowed, so its
// outcome does not decide the answer. Both cases that ask for access end with an empty text, since
// asking cleared the earlier reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCanCloseTest,
    ::testing::Values(
        CloseCase{"NoConnectionUnauthorisedAsksForView", std::nullopt, SideB::kNoService, kNone, 1, true, 0,
                  {TR_ACCESS_MODE_VIEW}, false},
        CloseCase{"NoConnectionAuthorised", std::nullopt, SideB::kNoService, kView, 0, true, 0, {}, true},
        CloseCase{"TalkingRatesTheStartedServices", 1, SideB::kStarted, kActive, 0, false, 1, {}, true},
        CloseCase{"TalkingWithAnOpenedServiceOnly", 1, SideB::kOpened, kNone, 0, false, 0, {TR_ACCESS_MODE_VIEW},
                  false},
        CloseCase{"IdleConnection", 0, SideB::kStarted, kNone, 0, true, 0, {}, true}),
    [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

// ---- What the service blank never does ----

TEST_F(ChecksTest, DeferAndDuplicateNeverReachTheHost) {
    // Active access is granted first, so the refusals below cannot be put down to a missing
    // authorisation.
    Grant(kActive);
    Message question(13);
    const Reply can_defer = Send(reference, PM_CAN_DEFER, question);
    // The result says that the message was handled. The answer itself is the integer at offset 9,
    // the last four of the 13 bytes, and it is 0 for no.
    ASSERT_TRUE(can_defer.result);
    EXPECT_EQ(can_defer.record.View().I32(9), 0);

    Message defer(13);
    // Preset to 1, so the 0 read back must have been written by the blank.
    defer.I32(9, 1);
    const Reply deferred = Send(reference, PM_DEFER, defer);
    ASSERT_TRUE(deferred.result);
    EXPECT_EQ(deferred.record.View().I32(9), 0);

    // The direct calls must agree with the message replies above, as both ways lead to the same
    // refusal.
    EXPECT_FALSE(blank->Defer());
    EXPECT_FALSE(blank->CanDuplicate());
    EXPECT_EQ(blank->Duplicate(), nullptr);

    EXPECT_TRUE(host.RequestsOf(HR_DEFER_BLANK).empty());
    EXPECT_TRUE(host.RequestsOf(HR_DUPLICATE_BLANK).empty());
    EXPECT_EQ(blank->GetStatus(), 2);
}

}  // namespace
}  // namespace pt::service::testing
