// Whole service orders as the host and the operator drive them: a new order typed,
// authorised, executed, talked, rated and archived; a stored order taken and annulled; an
// account that cannot pay; and a tariff subsystem that refuses one request after another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/blank/blank_history.h"
#include "src/blank/blank_tar_service.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {


const std::string kNoMoney(std::string("Недостаточно денег для оплаты услуг!"_w1251));
const std::string kRefusal(std::string("Услуга недоступна"_w1251));

// Times are in days, and 1440 minutes make a day: Minute(6) is kNow + 6/1440. The orders below run
// on this minute scale.
double Minute(int n) { return kNow + n / 1440.0; }
std::string Stamp(double time) { return blank::DateTimeToText14(time); }

// The time is kept as the text Stamp makes, so entries compare by text and not by doubles.
struct HistoryEntry {
    std::string stamp;
    std::string text;
    bool operator==(const HistoryEntry&) const = default;
};

// GoogleTest finds PrintTo by argument type and uses it to show readable entries when a comparison
// fails.
void PrintTo(const HistoryEntry& entry, std::ostream* os) { *os << entry.stamp << " " << entry.text; }

// One rating as the tariff subsystem saw it.
struct Rating {
    std::int32_t service;
    std::int32_t duration;
    bool final_flag;
    std::string notes;
    bool operator==(const Rating&) const = default;
};

void PrintTo(const Rating& r, std::ostream* os) {
    *os << "{" << r.service << ", " << r.duration << ", " << r.final_flag << ", " << r.notes << "}";
}

// Drives one blank through host messages and direct calls on a test clock set minute by minute.
// Open must come before any message, since reference and blank are empty until then; a second Open
// moves both to the newer blank, and the helpers then look at that one.
class OrderTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        tariff.error_text.clear();
        tariff.catalogue = {{1001, "N1", "Help"}, {1001, "N2", "Wake"}};
        call_a.caller_number = "1234";
        // Channel 9 tells call B from call A's 7 in the open requests and the history; code 16
        // comes back in the close request.
        call_b.channel = 9;
        call_b.code = 16;
    }

    void At(int minute) { platform::SetTestNow(Minute(minute)); }

    // A blank message the host sends; it must always be handled.
    Reply Host(std::int32_t code, const Message& record) {
        const Reply reply = Send(reference, code, record);
        EXPECT_TRUE(reply.result) << "message " << std::hex << code << " code " << std::dec << reply.code;
        return reply;
    }
    Reply HostCall(std::int32_t code, const FakeCall& call) {
        Message m(17);
        m.U32(9, call.handle);
        return Host(code, m);
    }
    void HostPlain(std::int32_t code) {
        const Reply reply = Send(reference, code);
        EXPECT_TRUE(reply.result) << "message " << std::hex << code << " code " << std::dec << reply.code;
    }
    // A question answered with a boolean at 9 (archive, annul, their checks).
    bool Ask(std::int32_t code) { return Host(code, Message(13)).record.View().I32(9) != 0; }

    // Record text makes the blank take a stored order; without it a new one is created. A failed
    // ASSERT leaves only Open, not its caller, so a caller that goes on must check blank itself.
    void Open(std::string_view record_text = {}) {
        reference = CreateBlank(record_text);
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        ShowBlank(reference);
    }

    // The whole new order; whether it was executed and archived.
    struct Outcome {
        bool executed = false;
        bool archived = false;
    };
    // Each stage has its own minute: 0 typed, 1 call A, 2 execute, 3 call B and the talk, 5 call B
    // ends, 6 archive. A refused Execute skips the call B part but archiving is still tried, so
    // the refusal cases get both results.
    Outcome RunNewOrder() {
        Outcome outcome;
        At(0);
        Open();
        if (!blank) return outcome;
        // The operator types the called number: the form stores it when the field is left.
        blank->SetDestPhones("5551");

        At(1);
        call_a.present = true;
        HostCall(PM_CALL_ATTACHED, call_a);

        At(2);
        outcome.executed = blank->Execute();
        if (outcome.executed) {
            At(3);
            connection_state = 1;
            call_b.present = true;
            HostCall(PM_CALL_ATTACHED, call_b);
            HostCall(PM_CALL_CONNECTED, call_b);
            HostPlain(PM_EVENT_21);
            HostPlain(PM_EVENT_25);

            // Only N1 is set during the talk; N2 is added after call B has ended, so it can reach
            // the tariff subsystem only through a later rating.
            blank->SetServNotes("N1");
            SetTalkDuration(reference, 61);
            HostPlain(PM_TICK);
            SetTalkDuration(reference, 75);
            HostPlain(PM_TICK);

            At(5);
            call_b.state = 0;
            HostCall(PM_CALL_STATE_CHANGED, call_b);
        }
        blank->SetServNotes("N1,N2");

        At(6);
        // PM_ARCHIVE is sent only if the check says yes, so archived is false when either is
        // refused.
        outcome.archived = Ask(PM_CAN_ARCHIVE) && Ask(PM_ARCHIVE);
        return outcome;
    }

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

    // Built from the recorded requests: service id at 48, duration at 52, final flag at 64, notes
    // at 73. A ClearRecords in a test empties this list too.
    std::vector<Rating> Ratings() const {
        std::vector<Rating> ratings;
        for (const TariffCall& call : TariffCallsOf(TR_RATE_SERVICE)) {
            const base::RecordView r = call.View();
            ratings.push_back({r.I32(48), r.I32(52), r.U8(64) != 0, r.ReadChars(73, 1025)});
        }
        return ratings;
    }

    std::vector<std::int32_t> AccessModes() const {
        std::vector<std::int32_t> modes;
        for (const TariffCall& call : TariffCallsOf(TR_ACCOUNT_ACCESS)) modes.push_back(call.View().I32(56));
        return modes;
    }

    // The record text the host stores loads into a blank of its own and is written back
    // unchanged; a live blank is also made from it.
    void ExpectRecordSurvives(const std::string& text) {
        ASSERT_FALSE(text.empty());
        // Both calls are withdrawn first, so the blank created further down is taken without them.
        // They stay withdrawn, so this helper belongs after the last step that needs a call.
        call_a.present = false;
        call_b.present = false;
        std::unique_ptr<plugin::tPluginBlank> copy = ServiceMTFClass().Create(0, 0, -1, -1);
        auto* view = dynamic_cast<tServiceMTF*>(copy.get());
        ASSERT_NE(view, nullptr);
        view->LoadFromText(text);
        EXPECT_EQ(view->SaveToText(), text);

        // The new blank has no handle yet, so the message goes to 0 and the handle comes back at
        // 33.
        const Reply reply = host.Send(0, PM_CREATE_BLANK, CreateRecord(text, kKeyId, kKeyBase));
        ASSERT_TRUE(reply.result) << "PM_CREATE_BLANK code " << reply.code;
        tServiceMTF* taken = BlankOf(reply.record.View().U32(33));
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->GetDestPhones(), blank->GetDestPhones());
        EXPECT_EQ(taken->GetServNotes(), blank->GetServNotes());
        EXPECT_EQ(taken->GetStatus(), 2);  // whatever it was, a taken order is in service again
    }

    // Matches a whole line ended by CR LF, at the start of the text or after another line: 99.-1=5
    // is not found in 99.-1=50 or 199.-1=5. A last line without CR LF is not found.
    static bool HasLine(const std::string& text, const std::string& line) {
        return text.find("\r\n" + line + "\r\n") != std::string::npos || text.rfind(line + "\r\n", 0) == 0;
    }

    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

TEST_F(OrderTest, NewOrderIsTypedExecutedTalkedRatedAndArchived) {
    const Outcome outcome = RunNewOrder();
    ASSERT_TRUE(outcome.executed);
    ASSERT_TRUE(outcome.archived);

    EXPECT_EQ(CountOf(HR_EXECUTE_BLANK, kHostHandle), 1u);
    EXPECT_EQ(CountOf(HR_ARCHIVE_BLANK, kHostHandle), 1u);
    // View on typing, active to execute, view until connected, active to rate the services.
    EXPECT_EQ(AccessModes(), (std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW, TR_ACCESS_MODE_ACTIVE,
                                                        TR_ACCESS_MODE_VIEW, TR_ACCESS_MODE_ACTIVE}));

    // Side B opened when call B connected, side A at the start of the execution.
    const std::vector<TariffCall> opens = TariffCallsOf(TR_OPEN_SERVICE);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].View().I32(48), 0);
    EXPECT_EQ(opens[0].View().I32(1162), 9);
    EXPECT_EQ(opens[1].View().I32(48), 2);
    EXPECT_EQ(opens[1].View().I32(1162), 7);
    const std::vector<TariffCall> starts = TariffCallsOf(TR_START_SERVICE);
    ASSERT_EQ(starts.size(), 2u);
    // Ids follow the order of opening: 501 is side B on channel 9, 502 is side A on channel 7.
    EXPECT_EQ(starts[0].View().I32(48), 501);
    EXPECT_EQ(starts[1].View().I32(48), 502);

    // The tick at 61 rates both sides, side A with no notes. The tick at 75 rates side B alone.
    // The last rating repeats 75 with the final flag and carries N2, which was set after the talk.
    EXPECT_EQ(Ratings(), (std::vector<Rating>{{501, 61, false, "N1"},
                                              {502, 61, false, ""},
                                              {501, 75, false, "N1"},
                                              {501, 75, true, "N1,N2"}}));

    // Side B is closed with the code its call ended with; side A stays open.
    const std::vector<TariffCall> closes = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(closes.size(), 1u);
    const base::RecordView close = closes[0].View();
    EXPECT_EQ(close.I32(48), 501);
    EXPECT_EQ(close.I32(52), 75);
    EXPECT_EQ(close.I32(64), 16);
    EXPECT_EQ(close.ReadChars(72, 1025), "N1,N2");
    EXPECT_EQ(blank->SideBTariff, nullptr);
    ASSERT_NE(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideACode, 9);

    EXPECT_EQ(blank->GetStatus(), 5);
    // Execution counts from minute 3, when call B came, not from minute 2, when Execute was
    // called; closing counts from the archiving at 6, not from the end of the call at 5.
    EXPECT_EQ(blank->GetExecTime(), Minute(3));
    EXPECT_EQ(blank->GetCloseTime(), Minute(6));
    EXPECT_EQ(blank->GetExecLocalPhone(), "1234");
    EXPECT_EQ(blank->GetExecDestination(), "5551");
    // Execute at minute 2 and the end of the call at minute 5 leave no entry. Call B has no caller
    // number, hence the empty value in its line.
    EXPECT_EQ(History(),
              (std::vector<HistoryEntry>{
                  {Stamp(Minute(0)), std::string("Создан оператором 42"_w1251)},
                  {Stamp(Minute(1)), std::string("Присоединен вызов [Канал=7,АОН=1234]"_w1251)},
                  {Stamp(Minute(3)), std::string("Присоединен вызов [Канал=9,АОН=]"_w1251)},
                  {Stamp(Minute(6)), std::string("Архивирован"_w1251)},
              }));
    EXPECT_TRUE(DisplayTexts().empty());

    const std::string text = SavedText(reference);
    // The record keeps the status under 99.-1: 5 here for the archived order, 6 for the annulled
    // one in the next test.
    EXPECT_TRUE(HasLine(text, "99.-1=5"));
    EXPECT_TRUE(HasLine(text, "destPhones=5551"));
    EXPECT_TRUE(HasLine(text, "ServNotes=N1,N2"));
    EXPECT_TRUE(HasLine(text, "localPhone=1234"));
    EXPECT_TRUE(HasLine(text, "ActualDur=75"));
    ExpectRecordSurvives(text);
}

TEST_F(OrderTest, StoredOrderIsTakenAndAnnulled) {
    At(0);
    Open();
    blank->SetDestPhones("5551");
    blank->SetServNotes("N1");
    // Saved while the first order is still open, so the second blank takes an unfinished order.
    const std::string stored = SavedText(reference);

    At(60);
    // A second operator, so creator and taker differ: 42 stays under 99.-10 in the record, and 43
    // goes under 99.-11 and into the second history entry.
    host_values[HR_HOST_VALUE_OPERATOR_ID] = 43;
    host.ClearRecords();
    Open(stored);
    ASSERT_EQ(blank->GetAccountState(), 1);
    EXPECT_EQ(blank->DisplayText, blank->InfoPanelHtml);
    EXPECT_EQ(blank->GetServNotes(), "N1");

    At(61);
    EXPECT_TRUE(Ask(PM_CAN_ANNUL));
    EXPECT_TRUE(Ask(PM_ANNUL));

    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW});
    const std::vector<TariffCall> prices = TariffCallsOf(TR_SERVICES_PRICE);
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].View().ReadChars(133, 1025), "N1");
    EXPECT_EQ(prices[0].View().ReadChars(64, 65), "5551");
    EXPECT_TRUE(TariffCallsOf(TR_RATE_SERVICE).empty());
    EXPECT_TRUE(TariffCallsOf(TR_OPEN_SERVICE).empty());
    EXPECT_EQ(CountOf(HR_ANNUL_BLANK, kHostHandle), 1u);
    EXPECT_EQ(blank->GetStatus(), 6);
    // Annulling sets the execution time, though the order was never executed.
    EXPECT_EQ(blank->GetExecTime(), Minute(61));
    EXPECT_EQ(blank->GetLastOperator(), 43);
    EXPECT_FALSE(blank->IsShownInForm());
    EXPECT_EQ(History(), (std::vector<HistoryEntry>{
                             {Stamp(Minute(0)), std::string("Создан оператором 42"_w1251)},
                             {Stamp(Minute(60)), std::string("Взят оператором 43"_w1251)},
                             {Stamp(Minute(61)), std::string("Аннулирован"_w1251)},
                         }));

    const std::string text = SavedText(reference);
    EXPECT_TRUE(HasLine(text, "99.-1=6"));
    EXPECT_TRUE(HasLine(text, "99.-10=42"));
    EXPECT_TRUE(HasLine(text, "99.-11=43"));
    ExpectRecordSurvives(text);
}

TEST_F(OrderTest, AccountThatCannotPayKeepsTheOrderOpenUntilItCan) {
    At(0);
    Open();
    blank->SetDestPhones("5551");
    blank->SetServNotes("N1");
    tariff.rate_allowance = -1;
    host.ClearRecords();

    At(1);
    // PM_ARCHIVE goes without PM_CAN_ARCHIVE before it, so the archiving itself has to stop the
    // order.
    EXPECT_FALSE(Ask(PM_ARCHIVE));

    const std::vector<pt::testing::Request> shown = host.RequestsOf(HR_SET_DISPLAY_TEXT);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].handle, kHostHandle);
    EXPECT_EQ(shown[0].View().I32(9), std::int32_t(kNoMoney.size() + 1));
    EXPECT_EQ(shown[0].View().ReadChars(13, 257), kNoMoney);
    EXPECT_EQ(blank->GetStatus(), 2);
    EXPECT_TRUE(host.RequestsOf(HR_ARCHIVE_BLANK).empty());
    EXPECT_TRUE(TariffCallsOf(TR_CLOSE_SERVICE).empty());
    // Only the creation entry is there: a refused archiving leaves no trace in the history.
    EXPECT_EQ(History().size(), 1u);

    // Trying again does not slip the same services through.
    At(2);
    EXPECT_FALSE(Ask(PM_ARCHIVE));
    EXPECT_EQ(DisplayTexts(), (std::vector<std::string>{kNoMoney, kNoMoney}));

    // The account is topped up.
    tariff.rate_allowance = 0;
    At(3);
    EXPECT_TRUE(Ask(PM_ARCHIVE));
    EXPECT_EQ(blank->GetStatus(), 5);
    // One rating for each attempt, at minutes 1, 2 and 3; the close request went out only on the
    // last.
    EXPECT_EQ(TariffCallsOf(TR_RATE_SERVICE).size(), 3u);
    EXPECT_EQ(TariffCallsOf(TR_CLOSE_SERVICE).size(), 1u);
    EXPECT_EQ(History().back(), (HistoryEntry{Stamp(Minute(3)), std::string("Архивирован"_w1251)}));
    ExpectRecordSurvives(SavedText(reference));
}

// ---- A tariff subsystem that refuses ----

struct RefusalCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and must differ from row to row.
    const char* name;
    std::int32_t sub_request;
    bool executed;
    bool archived;
    bool reason_shown;  // the subsystem's text reached the host's display line
    bool annulled;      // the stored order could still be annulled
};

class RefusingTariffTest : public OrderTest,
                           public ::testing::WithParamInterface<std::tuple<RefusalCase, bool>> {
protected:
    void SetUp() override {
        // The base goes first: it clears error_text, which would wipe kRefusal if it ran
        // afterwards.
        OrderTest::SetUp();
        const auto& [c, unanswered] = GetParam();
        tariff.error_code = 5;
        tariff.error_text = kRefusal;
        // The handler answers each request of this kind until the test ends, those of the retaken
        // order included. The flag is copied in because the handler runs after SetUp has returned.
        host.OnTariff(c.sub_request, [unanswered = unanswered](const base::RecordView&) {
            return pt::testing::TariffReply{5, 5, !unanswered};
        });
    }
};

TEST_P(RefusingTariffTest, OrderKeepsAConsistentStateAndItsRecord) {
    const RefusalCase& c = std::get<0>(GetParam());
    const Outcome outcome = RunNewOrder();
    // Open may have failed inside RunNewOrder, which then returns normally with blank still null.
    ASSERT_NE(blank, nullptr);

    EXPECT_EQ(outcome.executed, c.executed);
    EXPECT_EQ(outcome.archived, c.archived);
    EXPECT_EQ(CountOf(HR_EXECUTE_BLANK, kHostHandle), c.executed ? 1u : 0u);
    const std::vector<HistoryEntry> history = History();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().text, std::string("Создан оператором 42"_w1251));
    if (c.archived) {
        EXPECT_EQ(blank->GetStatus(), 5);
        EXPECT_EQ(CountOf(HR_ARCHIVE_BLANK, kHostHandle), 1u);
        EXPECT_EQ(history.back().text, std::string("Архивирован"_w1251));
        EXPECT_EQ(blank->SideBTariff, nullptr);
    } else {
        // An order that was not archived must show nothing of the attempt: status 2, no archive
        // request to the host, no closing time.
        EXPECT_EQ(blank->GetStatus(), 2);
        EXPECT_TRUE(host.RequestsOf(HR_ARCHIVE_BLANK).empty());
        EXPECT_NE(history.back().text, std::string("Архивирован"_w1251));
        EXPECT_EQ(blank->GetCloseTime(), 0.0);
    }
    const std::vector<std::string> texts = DisplayTexts();
    if (c.reason_shown) {
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), kRefusal);
    }
    // Holds for rows with reason_shown false too: they need not show anything, but a text that is
    // shown must be the refusal.
    for (const std::string& text : texts) EXPECT_EQ(text, kRefusal);

    const std::string text = SavedText(reference);
    ExpectRecordSurvives(text);

    // The same record taken again, without the old order's connection, and annulled.
    At(60);
    // RunNewOrder leaves this at 1 after a successful Execute, and the fixture would still hold it
    // when the next blank is opened.
    connection_state.reset();
    Open(text);
    At(61);
    const bool annulled = Ask(PM_ANNUL);
    EXPECT_EQ(annulled, c.annulled);
    EXPECT_EQ(blank->GetStatus(), annulled ? 6 : 2);
    EXPECT_EQ(History().back().text == std::string("Аннулирован"_w1251), annulled);
    // A refused annulment leaves the blank on screen.
    EXPECT_EQ(blank->IsShownInForm(), !annulled);
}

// Thirteen requests, each refused with and without an answer, give 26 tests. Refused access stops
// executing, archiving and annulling alike. Refused opening, starting, rating or closing lets the
// order execute but not be archived, and it can still be annulled. With any of the other eight
// refused the order goes through to the archive.
INSTANTIATE_TEST_SUITE_P(
    Each, RefusingTariffTest,
    ::testing::Combine(
        ::testing::Values(RefusalCase{"Access", TR_ACCOUNT_ACCESS, false, false, false, false},
                          RefusalCase{"AccountInfo", TR_ACCOUNT_INFO, true, true, false, true},
                          RefusalCase{"Identify", TR_IDENTIFY, true, true, false, true},
                          RefusalCase{"ConvertNumber", TR_CONVERT_NUMBER, true, true, false, true},
                          RefusalCase{"NumberKind", TR_GET_NUMBER_KIND, true, true, false, true},
                          RefusalCase{"Currencies", TR_LIST_CURRENCIES, true, true, false, true},
                          RefusalCase{"Zones", TR_LIST_INPUT_ZONES, true, true, false, true},
                          RefusalCase{"NoteCatalogue", TR_NOTE_CATALOGUE, true, true, false, true},
                          RefusalCase{"OpenService", TR_OPEN_SERVICE, true, false, true, true},
                          RefusalCase{"StartService", TR_START_SERVICE, true, false, true, true},
                          RefusalCase{"RateService", TR_RATE_SERVICE, true, false, true, true},
                          // A service the subsystem did not close keeps the order open.
                          RefusalCase{"CloseService", TR_CLOSE_SERVICE, true, false, true, true},
                          RefusalCase{"ServicesPrice", TR_SERVICES_PRICE, true, true, false, true}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<RefusalCase, bool>>& p) {
        // Gives names such as AccessRefused and AccessUnanswered.
        return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "Unanswered" : "Refused");
    });

}  // namespace
}  // namespace pt::service::testing
