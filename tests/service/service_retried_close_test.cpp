// An archive or annulment retried after the host or the tariff subsystem refused it, or
// given after call B's end closed the called side's service: every note and every begun
// minute of talk reaches the tariff subsystem on one service only, however often the order
// is closed again, and no service is left behind unclosed.
#include <cstdint>
#include <string>
#include <vector>

#include "src/blank/blank_tar_service.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

// A service note's rating or close, as the tariff subsystem is told of it.
struct Charge {
    std::int32_t sub_request;
    std::int32_t service;
    std::int32_t duration;
    std::string notes;
    bool operator==(const Charge&) const = default;
};

void PrintTo(const Charge& c, std::ostream* os) {
    *os << "{" << c.sub_request << " service " << c.service << " " << c.duration << "s \"" << c.notes << "\"}";
}

// Offsets of the service id, the duration and the notes in the rate and close records.
Charge ChargeOf(const TariffCall& call) {
    const base::RecordView r = call.View();
    if (call.sub_request == TR_RATE_SERVICE) return {call.sub_request, r.I32(48), r.I32(52), r.ReadChars(73, 1025)};
    return {call.sub_request, r.I32(48), r.I32(52), r.ReadChars(72, 1025)};
}

// A new order with active access whose called side was rated for its note N1 over 90
// seconds of talk, as it is when the operator first archives or annuls it.
class RetriedCloseTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        tariff.error_text = "tariff error";
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        ASSERT_TRUE(blank->Authorize(true));
        blank->ServNotes = "N1";
        blank->DestPhones = "5551";
        SetTalkDuration(reference, 90);
        ASSERT_TRUE(blank->RateServices());
        host.ClearRecords();
    }

    // The host's PM_ARCHIVE or PM_ANNUL; the blank's answer.
    bool Close(std::int32_t message) {
        const Reply reply = Send(reference, message, Message(13));
        EXPECT_TRUE(reply.result);
        return reply.record.View().I32(9) != 0;
    }
    static std::int32_t HostRequest(std::int32_t message) {
        return message == PM_ARCHIVE ? HR_ARCHIVE_BLANK : HR_ANNUL_BLANK;
    }
    // What the services were rated and closed with since the records were last cleared.
    std::vector<Charge> Charges() const {
        std::vector<Charge> charges;
        for (const TariffCall& call : host.TariffCalls())
            if (call.sub_request == TR_RATE_SERVICE || call.sub_request == TR_CLOSE_SERVICE)
                charges.push_back(ChargeOf(call));
        return charges;
    }
    std::size_t Opened() const { return TariffCallsOf(TR_OPEN_SERVICE).size(); }

    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

struct RefusalCase {
    const char* name;
    std::int32_t first;  // PM_ARCHIVE or PM_ANNUL, which the host refuses
    int refusals;
    std::int32_t retry;  // then accepts
};

class HostRefusalTest : public RetriedCloseTest, public ::testing::WithParamInterface<RefusalCase> {};

// The close of the first try is the order's only one: the retries send the tariff subsystem
// nothing that charges, and the host settles the order on the last.
TEST_P(HostRefusalTest, TheRetryChargesNothingAgain) {
    const RefusalCase& c = GetParam();
    host.Answer(HostRequest(c.first), false);
    for (int i = 0; i < c.refusals; ++i) EXPECT_FALSE(Close(c.first));
    EXPECT_EQ(Charges(), (std::vector<Charge>{{TR_CLOSE_SERVICE, 501, 90, "N1"}}));
    EXPECT_EQ(blank->SideBTariff, nullptr);
    host.ClearRecords();

    host.Answer(HostRequest(c.retry), true);
    EXPECT_TRUE(Close(c.retry));

    EXPECT_EQ(Charges(), std::vector<Charge>{});
    EXPECT_EQ(Opened(), 0u);
    EXPECT_EQ(CountOf(HostRequest(c.retry), kHostHandle), 1u);
    EXPECT_EQ(blank->GetStatus(), c.retry == PM_ARCHIVE ? 5 : 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostRefusalTest,
                         ::testing::Values(RefusalCase{"ArchiveRefusedArchived", PM_ARCHIVE, 1, PM_ARCHIVE},
                                           RefusalCase{"ArchiveRefusedTwice", PM_ARCHIVE, 2, PM_ARCHIVE},
                                           RefusalCase{"ArchiveRefusedAnnulled", PM_ARCHIVE, 1, PM_ANNUL},
                                           RefusalCase{"AnnulRefusedAnnulled", PM_ANNUL, 1, PM_ANNUL},
                                           RefusalCase{"AnnulRefusedTwice", PM_ANNUL, 2, PM_ANNUL},
                                           RefusalCase{"AnnulRefusedArchived", PM_ANNUL, 1, PM_ARCHIVE}),
                         [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

struct ChangedNotesCase {
    const char* name;
    const char* notes;        // the operator's notes before the retry
    const char* charged;      // what the retry charges on a service of its own; none when empty
};

class ChangedNotesTest : public RetriedCloseTest, public ::testing::WithParamInterface<ChangedNotesCase> {};

// Notes the operator adds after a refused archive are charged by a service of their own,
// without the talk the first service paid; the note already paid stays paid.
TEST_P(ChangedNotesTest, TheRetryChargesOnlyTheNotesNotYetPaid) {
    host.Answer(HR_ARCHIVE_BLANK, false);
    ASSERT_FALSE(Close(PM_ARCHIVE));
    blank->ServNotes = GetParam().notes;
    host.Answer(HR_ARCHIVE_BLANK, true);
    host.ClearRecords();

    EXPECT_TRUE(Close(PM_ARCHIVE));

    const std::string charged = GetParam().charged;
    if (charged.empty()) {
        EXPECT_EQ(Charges(), std::vector<Charge>{});
        EXPECT_EQ(Opened(), 0u);
    } else {
        EXPECT_EQ(Charges(), (std::vector<Charge>{{TR_RATE_SERVICE, 502, 0, charged}, {TR_CLOSE_SERVICE, 502, 0, charged}}));
        EXPECT_EQ(Opened(), 1u);
    }
    EXPECT_EQ(blank->GetStatus(), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedNotesTest,
                         ::testing::Values(ChangedNotesCase{"Unchanged", "N1", ""},
                                           ChangedNotesCase{"Removed", "", ""},
                                           ChangedNotesCase{"Added", "N1,N2", "N2"},
                                           ChangedNotesCase{"Replaced", "N2", "N2"},
                                           ChangedNotesCase{"SameNoteTwice", "N1,N1", "N1"}),
                         [](const ::testing::TestParamInfo<ChangedNotesCase>& p) {
                             return std::string(p.param.name);
                         });

struct LongerTalkCase {
    const char* name;
    std::int32_t talk;     // after the refused archive; 90 seconds were paid as two minutes
    std::int32_t charged;  // seconds the retry charges on a service of its own; -1: none
};

class LongerTalkTest : public RetriedCloseTest, public ::testing::WithParamInterface<LongerTalkCase> {};

// A talk that went on after the refused archive is charged from the end of the last minute
// paid.
TEST_P(LongerTalkTest, OnlyTheMinutesBegunAfterThePaidOnesAreCharged) {
    host.Answer(HR_ARCHIVE_BLANK, false);
    ASSERT_FALSE(Close(PM_ARCHIVE));
    SetTalkDuration(reference, GetParam().talk);
    host.Answer(HR_ARCHIVE_BLANK, true);
    host.ClearRecords();

    EXPECT_TRUE(Close(PM_ARCHIVE));

    const std::int32_t seconds = GetParam().charged;
    std::vector<Charge> expected;
    if (seconds >= 0) expected = {{TR_RATE_SERVICE, 502, seconds, ""}, {TR_CLOSE_SERVICE, 502, seconds, ""}};
    EXPECT_EQ(Charges(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongerTalkTest,
                         ::testing::Values(LongerTalkCase{"Same", 90, -1}, LongerTalkCase{"WithinThePaidMinute", 110, -1},
                                           LongerTalkCase{"IntoANewMinute", 150, 30}),
                         [](const ::testing::TestParamInfo<LongerTalkCase>& p) { return std::string(p.param.name); });

struct RefusedCloseCase {
    const char* name;
    std::int32_t message;
    bool side_a;  // the caller's side is the one whose close fails (annulment only)
    bool silent;  // the tariff subsystem does not answer the close at all
};

class RefusedCloseTest : public RetriedCloseTest, public ::testing::WithParamInterface<RefusedCloseCase> {};

// A close the tariff subsystem does not take keeps the service with the blank and refuses
// the order's close without asking the host; the retry closes the same service, once.
TEST_P(RefusedCloseTest, KeepsTheServiceAndTheOrderOpenUntilTheRetryClosesIt) {
    const RefusedCloseCase& c = GetParam();
    if (c.side_a) {
        blank->SideATariff = blank->CreateTariffService("1234", "5551", true, 3, {});
        ASSERT_NE(blank->SideATariff, nullptr);
        ASSERT_TRUE(blank->SideATariff->Start(3, 0, true, {}, "5551", kNow));
    }
    const std::int32_t kept = c.side_a ? blank->SideATariff->GetServiceId() : blank->SideBTariff->GetServiceId();
    ShowBlank(reference);
    bool failing = true;
    host.OnTariff(TR_CLOSE_SERVICE, [&](const base::RecordView&) {
        return failing ? pt::testing::TariffReply{4, 4, !c.silent} : pt::testing::TariffReply{};
    });
    host.ClearRecords();

    EXPECT_FALSE(Close(c.message));

    EXPECT_TRUE(host.RequestsOf(HostRequest(c.message)).empty());
    EXPECT_EQ(blank->GetStatus(), 2);
    const auto& side = c.side_a ? blank->SideATariff : blank->SideBTariff;
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->GetServiceId(), kept);
    EXPECT_EQ(blank->ErrorText, "tariff error");
    ASSERT_FALSE(DisplayTexts().empty());
    EXPECT_EQ(DisplayTexts().back(), "tariff error");

    failing = false;
    host.ClearRecords();
    EXPECT_TRUE(Close(c.message));

    std::vector<std::int32_t> closed;
    for (const TariffCall& call : TariffCallsOf(TR_CLOSE_SERVICE)) closed.push_back(call.View().I32(48));
    std::vector<std::int32_t> expected{kept};
    if (c.side_a) expected.push_back(501);  // then side B, which the first try never reached
    EXPECT_EQ(closed, expected);
    EXPECT_TRUE(TariffCallsOf(TR_RATE_SERVICE).empty());
    EXPECT_EQ(Opened(), 0u);
    EXPECT_EQ(CountOf(HostRequest(c.message), kHostHandle), 1u);
    EXPECT_EQ(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideBTariff, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedCloseTest,
                         ::testing::Values(RefusedCloseCase{"ArchiveSideB", PM_ARCHIVE, false, false},
                                           RefusedCloseCase{"ArchiveSideBSilent", PM_ARCHIVE, false, true},
                                           RefusedCloseCase{"AnnulSideB", PM_ANNUL, false, false},
                                           RefusedCloseCase{"AnnulSideA", PM_ANNUL, true, false},
                                           RefusedCloseCase{"AnnulSideASilent", PM_ANNUL, true, true}),
                         [](const ::testing::TestParamInfo<RefusedCloseCase>& p) {
                             return std::string(p.param.name);
                         });

struct CallBGoneCase {
    const char* name;
    std::int32_t notice;  // PM_CALL_DETACHED or PM_CALL_CHANGED of call B
    std::int32_t talk;    // when the order is archived; 90 seconds were paid as two minutes
    std::int32_t charged; // seconds the archive charges on a service of its own; -1: none
};

class CallBGoneTest : public RetriedCloseTest, public ::testing::WithParamInterface<CallBGoneCase> {};

// Call B's detach or change closes side B's service with the notes and the talk: the archive
// charges only the minutes begun after the paid ones.
TEST_P(CallBGoneTest, TheArchiveChargesOnlyWhatTheClosedServiceDidNot) {
    const CallBGoneCase& c = GetParam();
    call_b.present = true;
    Message notice(17);  // the call, and a value for PM_CALL_CHANGED
    notice.U32(9, kCallB);
    EXPECT_TRUE(Send(reference, c.notice, notice).result);
    EXPECT_EQ(Charges(), (std::vector<Charge>{{TR_CLOSE_SERVICE, 501, 90, "N1"}}));
    SetTalkDuration(reference, c.talk);
    host.ClearRecords();

    EXPECT_TRUE(Close(PM_ARCHIVE));

    std::vector<Charge> expected;
    if (c.charged >= 0) expected = {{TR_RATE_SERVICE, 502, c.charged, ""}, {TR_CLOSE_SERVICE, 502, c.charged, ""}};
    EXPECT_EQ(Charges(), expected);
    EXPECT_EQ(Opened(), c.charged >= 0 ? 1u : 0u);
    EXPECT_EQ(blank->GetStatus(), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallBGoneTest,
                         ::testing::Values(CallBGoneCase{"Detached", PM_CALL_DETACHED, 90, -1},
                                           CallBGoneCase{"Changed", PM_CALL_CHANGED, 90, -1},
                                           CallBGoneCase{"DetachedTalkGoesOn", PM_CALL_DETACHED, 150, 30}),
                         [](const ::testing::TestParamInfo<CallBGoneCase>& p) { return std::string(p.param.name); });

class CallBGoneRefusedTest : public RetriedCloseTest, public ::testing::WithParamInterface<CallBGoneCase> {};

// A close the tariff subsystem refuses at call B's end frees the side but not the service: the
// archive sends that close again, unchanged, before anything else, and is itself refused
// while the close is; the notes and minutes it carries are charged by no other service.
TEST_P(CallBGoneRefusedTest, TheArchiveClosesTheRefusedServiceOnceAndChargesOnlyTheRest) {
    const CallBGoneCase& c = GetParam();
    call_b.present = true;
    bool failing = true;
    host.OnTariff(TR_CLOSE_SERVICE, [&](const base::RecordView&) {
        return failing ? pt::testing::TariffReply{4, 4, true} : pt::testing::TariffReply{};
    });
    Message notice(17);
    notice.U32(9, kCallB);
    EXPECT_TRUE(Send(reference, c.notice, notice).result);
    const Charge refused{TR_CLOSE_SERVICE, 501, 90, "N1"};
    EXPECT_EQ(Charges(), std::vector<Charge>{refused});
    EXPECT_EQ(blank->SideBTariff, nullptr);
    SetTalkDuration(reference, c.talk);
    host.ClearRecords();

    EXPECT_FALSE(Close(PM_ARCHIVE));
    EXPECT_EQ(Charges(), std::vector<Charge>{refused});
    EXPECT_TRUE(host.RequestsOf(HR_ARCHIVE_BLANK).empty());
    EXPECT_EQ(blank->GetStatus(), 2);
    EXPECT_EQ(blank->ErrorText, "tariff error");

    failing = false;
    host.ClearRecords();
    EXPECT_TRUE(Close(PM_ARCHIVE));

    std::vector<Charge> expected{refused};
    if (c.charged >= 0) {
        expected.push_back({TR_RATE_SERVICE, 502, c.charged, ""});
        expected.push_back({TR_CLOSE_SERVICE, 502, c.charged, ""});
    }
    EXPECT_EQ(Charges(), expected);
    EXPECT_EQ(blank->GetStatus(), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallBGoneRefusedTest,
                         ::testing::Values(CallBGoneCase{"Detached", PM_CALL_DETACHED, 90, -1},
                                           CallBGoneCase{"Changed", PM_CALL_CHANGED, 90, -1},
                                           CallBGoneCase{"DetachedTalkGoesOn", PM_CALL_DETACHED, 150, 30}),
                         [](const ::testing::TestParamInfo<CallBGoneCase>& p) { return std::string(p.param.name); });

// The caller's side whose cancel was refused is closed by the annulment, after which nothing
// of the order is left open in the tariff subsystem.
TEST_F(RetriedCloseTest, ACancelledCallerSideWhoseCloseWasRefusedIsClosedByTheAnnulment) {
    blank->SideATariff = blank->CreateTariffService("1234", "5551", true, 3, {});
    ASSERT_NE(blank->SideATariff, nullptr);
    const std::int32_t side_a = blank->SideATariff->GetServiceId();
    host.OnTariff(TR_CLOSE_SERVICE, [](const base::RecordView&) { return pt::testing::TariffReply{4, 4, true}; });
    blank->CancelSideATariff(33);
    EXPECT_EQ(blank->SideATariff, nullptr);
    host.OnTariff(TR_CLOSE_SERVICE, [](const base::RecordView&) { return pt::testing::TariffReply{}; });
    host.ClearRecords();

    EXPECT_TRUE(Close(PM_ANNUL));

    std::vector<std::int32_t> closed;
    for (const TariffCall& call : TariffCallsOf(TR_CLOSE_SERVICE))
        closed.push_back(call.View().I32(48));
    EXPECT_EQ(closed, (std::vector<std::int32_t>{side_a, 501}));
    EXPECT_EQ(TariffCallsOf(TR_CLOSE_SERVICE).front().View().I32(64), 33);
    EXPECT_EQ(blank->GetStatus(), 6);
}

}  // namespace
}  // namespace pt::service::testing
