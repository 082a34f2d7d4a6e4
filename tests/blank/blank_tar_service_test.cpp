// The tariff service through the tariff channel: its four records as the host receives
// them, its states and refusals, the rating shortcut and the close time.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/blank/blank_tar_service.h"
#include "tests/blank/blank_tar_fixture.h"

namespace pt::blank::testing {
namespace {

using base::RecordView;

// The open reply hands out this id at offset 1166. The start, rate and close records are then
// expected to carry it at offset 48.
constexpr std::int32_t kServiceId = 4711;
// 09:00:05.75 of kDay: the open time as the blank passes it.
const double kOpenTime = kDay + (9 * 3600 + 5 + 0.75) / 86400.0;
// The open time with its 0.75 second cut off. The service sends this value and not kOpenTime, and
// it also stands as the last rated time until a rating succeeds.
const double kOpenTimeToSecond = DaySecond(9 * 3600 + 5);

class TarService : public BlankTarFixture {
protected:
    // The reply is written into the same 1328-byte layout as the request, between the request's
    // field at 1162 and the name at 1190. It has to be set before a service is built, because the
    // constructor itself sends the open request.
    void SetUp() override {
        BlankTarFixture::SetUp();
        Succeed(TR_OPEN_SERVICE, [](const RecordView& r) {
            r.SetI32(1166, kServiceId);
            r.SetI32(1170, 60);
            r.SetI32(1174, 11);
            r.SetI32(1178, 12);
            r.SetI32(1182, 300);
        });
    }

    // In the expected open record 17 lands at offset 1162, 12 at 52 and the final 2 at 48. Notes
    // are passed as a view, which is enough because the constructor sends them before it returns.
    std::unique_ptr<tBlankTarService> Open(std::string_view notes = "N1,N2") {
        return std::make_unique<tBlankTarService>(owner, 17, notes, "Name", "84951234567", kOpenTime, 12, 2);
    }
    // An opened and started service.
    std::unique_ptr<tBlankTarService> Started() {
        auto service = Open();
        Succeed(TR_START_SERVICE);
        EXPECT_TRUE(service->Start(17, 0, true, "N1,N2", "84951234567", kOpenTime));
        EXPECT_EQ(service->GetState(), tBlankTarService::kStarted);
        return service;
    }
    // Replaces the reply for ratings sent from here on. The charge needs more than 32 bits, so a
    // narrower read at offset 1126 would show up in the comparison.
    void RateReply(std::int32_t allowance) {
        Succeed(TR_RATE_SERVICE, [allowance](const RecordView& r) {
            r.SetI32(1110, 21);
            r.SetI32(1114, 22);
            r.SetI32(1118, allowance);
            r.SetI64(1126, 123456789012345);
            r.SetI32(1134, 2);
        });
    }
    // A rating answered from the shortcut returns the same value as one that was sent, so the
    // tests tell them apart by this count.
    std::size_t RateCount() const { return CallsOf(TR_RATE_SERVICE).size(); }
};

TEST_F(TarService, OpenSendsItsRecordAndTakesTheReply) {
    const std::string name("Служебный заказ"_w1251);
    tBlankTarService service(owner, 17, "N1,N2", name, "84951234567", kOpenTime, 12, 2);

    ExpectedTariffRecord expected(1328, TR_OPEN_SERVICE, owner.key);
    expected.View().SetI32(48, 2);
    expected.View().SetI32(52, 12);
    expected.View().SetF64(56, kOpenTimeToSecond);
    expected.Text(64, "84951234567").Text(133, "N1,N2").Text(1190, name);
    expected.View().SetI32(1162, 17);
    // The request is compared as it was before the reply went in, which is why the expected record
    // leaves the reply fields from 1166 to 1185 unset. Bytes that no line above sets are compared
    // too.
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_OPEN_SERVICE)));

    EXPECT_EQ(service.GetState(), tBlankTarService::kOpened);
    EXPECT_EQ(service.GetBlank(), &owner);
    EXPECT_EQ(service.GetServiceId(), kServiceId);
    EXPECT_EQ(service.GetRateInterval(), 60);
    EXPECT_EQ(service.GetTariffValue1(), 11);
    EXPECT_EQ(service.GetTariffValue2(), 12);
    EXPECT_EQ(service.GetAllowance(), 300);
    // Nothing has been rated yet, so the period to rate begins at the opening. The last change, in
    // contrast, takes the current time without cutting it to the second.
    EXPECT_EQ(service.GetLastRatedTime(), kOpenTimeToSecond);
    EXPECT_EQ(service.GetLastChange(), kNow);
    EXPECT_EQ(service.GetCharge(), 0);
    EXPECT_EQ(service.GetChargeState(), -1);
    // The -1 marks that no rating inputs have been recorded. A first rating of duration 0
    // therefore still differs from the stored duration.
    EXPECT_EQ(service.GetLastDuration(), -1);
    EXPECT_EQ(service.GetLastNotes(), "");
}

TEST_F(TarService, LongTextsAreCutToTheirFields) {
    const std::string number(70, '7');
    const std::string notes(1100, 'n');
    const std::string name(80, 'a');
    tBlankTarService service(owner, 1, notes, name, number, kOpenTime, 12, 0);

    ExpectedTariffRecord expected(1328, TR_OPEN_SERVICE, owner.key);
    expected.View().SetI32(52, 12);
    expected.View().SetF64(56, kOpenTimeToSecond);
    expected.View().SetI32(1162, 1);
    // The 70, 1100 and 80 characters are cut to 64, 1024 and 64. The full record comparison also
    // shows that the excess did not spill into the neighbouring fields.
    expected.Text(64, number.substr(0, 64)).Text(133, notes.substr(0, 1024)).Text(1190, name.substr(0, 64));
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_OPEN_SERVICE)));
}

TEST_F(TarService, FailedOpenLeavesStateZeroWithoutBlankAndRefusesEverything) {
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "status 5" : "unanswered");
        if (answered)
            Fail(TR_OPEN_SERVICE);
        else
            Unanswered(TR_OPEN_SERVICE);
        // The host would accept all three requests, so the refusals below can come only from the
        // service's own state and not from a failing reply.
        Succeed(TR_START_SERVICE);
        Succeed(TR_RATE_SERVICE);
        Succeed(TR_CLOSE_SERVICE);
        // Drops what the previous pass recorded, so that the count of one at the end of the loop
        // covers this pass alone.
        host.ClearRecords();

        tBlankTarService service(owner, 17, "N", "Name", "1", kOpenTime, 12, 0);
        EXPECT_EQ(service.GetState(), tBlankTarService::kOpenFailed);
        EXPECT_EQ(service.GetBlank(), nullptr);
        EXPECT_FALSE(service.Start(17, 0, true, "N", "1", kOpenTime));
        EXPECT_FALSE(service.Rate(10, true, true, 0, "N"));
        EXPECT_FALSE(service.Close(10, 0, 0, "N"));
        EXPECT_EQ(host.TariffCalls().size(), 1u) << "only the open request";
    }
}

TEST_F(TarService, StartSendsItsRecordWithTheStampOfTheStartFlag) {
    struct Case {
        bool start_flag;
        // With the start flag set the record carries -1.0 in place of a time. Without it, the
        // record carries the current time cut to the second.
        double stamp;
    } cases[] = {{true, -1.0}, {false, kNowToSecond}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_flag);
        // Each case needs a new service, since a successful start leaves the opened state and a
        // second start would be refused.
        auto service = Open();
        host.ClearRecords();
        // The offsets are not those of the open reply: 1178 holds the first tariff value here but
        // the second one there, and the allowance moves from 1182 to 1186.
        Succeed(TR_START_SERVICE, [](const RecordView& r) {
            r.SetI32(1178, 31);
            r.SetI32(1182, 32);
            r.SetI32(1186, -5);
        });
        // Zone, number and notes differ from those given to Open, so the record must take them
        // from this call and not from values kept since the opening.
        ASSERT_TRUE(service->Start(23, 99, c.start_flag, "S1", "74951112233", kOpenTime));

        ExpectedTariffRecord expected(1194, TR_START_SERVICE, owner.key);
        expected.View().SetI32(48, kServiceId);
        expected.View().SetF64(52, c.stamp);
        expected.View().SetI32(60, 23);
        expected.View().SetF64(68, kOpenTimeToSecond);
        expected.View().SetI32(76, 99);
        expected.Text(80, "74951112233").Text(149, "S1");
        EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_START_SERVICE)));

        EXPECT_EQ(service->GetState(), tBlankTarService::kStarted);
        EXPECT_EQ(service->GetTariffValue1(), 31);
        EXPECT_EQ(service->GetTariffValue2(), 32);
        EXPECT_EQ(service->GetAllowance(), -5);
        EXPECT_EQ(service->GetLastNotes(), "S1");
    }
}

TEST_F(TarService, StartOnlyFromTheOpenedState) {
    auto service = Started();
    host.ClearRecords();
    EXPECT_FALSE(service->Start(17, 0, true, "N", "1", kOpenTime));
    EXPECT_TRUE(host.TariffCalls().empty());

    auto other = Open();
    // A failed start changes nothing: state, notes and the allowance of 300 from the open reply
    // all stay, so the service remains in the state from which a start is accepted.
    Fail(TR_START_SERVICE);
    EXPECT_FALSE(other->Start(17, 0, true, "changed", "1", kOpenTime));
    EXPECT_EQ(other->GetState(), tBlankTarService::kOpened);
    EXPECT_EQ(other->GetLastNotes(), "") << "a failed start keeps the notes";
    EXPECT_EQ(other->GetAllowance(), 300);
}

TEST_F(TarService, RateSendsItsRecordAndTakesTheReply) {
    auto service = Started();
    RateReply(-1);
    host.ClearRecords();
    ASSERT_TRUE(service->Rate(65, false, false, 8, "R1"));

    ExpectedTariffRecord expected(1146, TR_RATE_SERVICE, owner.key);
    expected.View().SetI32(48, kServiceId);
    expected.View().SetI32(52, 65);
    expected.View().SetF64(56, kNowToSecond);
    // The final flag takes a single byte, so the last rated time after it begins at the odd offset
    // 65.
    expected.View().SetU8(64, 0);
    expected.View().SetF64(65, kOpenTimeToSecond);
    expected.Text(73, "R1");
    expected.View().SetI32(1102, 8);
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_RATE_SERVICE)));

    EXPECT_EQ(service->GetState(), tBlankTarService::kStarted);
    EXPECT_EQ(service->GetTariffValue1(), 21);
    EXPECT_EQ(service->GetTariffValue2(), 22);
    EXPECT_EQ(service->GetAllowance(), -1);
    EXPECT_EQ(service->GetCharge(), 123456789012345);
    EXPECT_EQ(service->GetChargeState(), 2);
    EXPECT_EQ(service->GetLastRatedTime(), kNowToSecond);

    // The next rating carries the time of this one as its last rated time.
    platform::SetTestNow(kNow + 61.0 / 86400.0);
    // The clock moved on by 61 seconds and the duration grows likewise, from 65 to 126. Offset 65
    // must now hold the first rating's time and no longer the opening, while offset 56 holds the
    // new time.
    ASSERT_TRUE(service->Rate(126, true, false, 8, "R1"));
    const auto calls = CallsOf(TR_RATE_SERVICE);
    const RecordView next = calls.back().View();
    EXPECT_EQ(next.F64(65), kNowToSecond);
    EXPECT_EQ(next.F64(56), DaySecond(kNowSecondOfDay + 61));
    EXPECT_EQ(next.U8(64), 1);
}

TEST_F(TarService, RateOnlyWhenStartedOrFinallyRated) {
    auto service = Open();
    RateReply(1);
    // Even with the final and force flags both set, a service that was opened but not started
    // refuses to rate and sends nothing.
    EXPECT_FALSE(service->Rate(10, true, true, 0, ""));
    EXPECT_EQ(RateCount(), 0u);
    EXPECT_EQ(service->GetLastDuration(), -1) << "a refused rating records nothing";
}

TEST_F(TarService, RatingWithUnchangedInputsIsAnsweredWithoutARequest) {
    auto service = Started();
    RateReply(100);
    ASSERT_TRUE(service->Rate(30, false, false, 0, "N1"));
    EXPECT_TRUE(service->Rate(30, false, false, 0, "N1"));
    EXPECT_EQ(RateCount(), 1u);

    // Each row changes one input against the row before it, so the order matters. The last row
    // repeats the inputs of the third and differs only in the force flag, which alone must cause a
    // request.
    struct Case {
        const char* name;
        std::int32_t duration;
        bool final_flag, force;
        std::int32_t extra;
        const char* notes;
    } sent[] = {
        {"duration", 31, false, false, 0, "N1"},
        {"notes", 31, false, false, 0, "N2"},
        {"extra", 31, false, false, 1, "N2"},
        {"forced", 31, false, true, 1, "N2"},
    };
    for (const Case& c : sent) {
        SCOPED_TRACE(c.name);
        const std::size_t before = RateCount();
        EXPECT_TRUE(service->Rate(c.duration, c.final_flag, c.force, c.extra, c.notes));
        EXPECT_EQ(RateCount(), before + 1);
    }
}

TEST_F(TarService, ShortcutAnswersTheLastResultAlsoAfterAFailure) {
    auto service = Started();
    Fail(TR_RATE_SERVICE);
    EXPECT_FALSE(service->Rate(30, false, false, 0, "X"));
    EXPECT_EQ(service->GetLastDuration(), 30) << "the inputs are kept whatever the outcome";
    EXPECT_EQ(service->GetLastNotes(), "X");
    EXPECT_EQ(service->GetState(), tBlankTarService::kStarted);
    EXPECT_EQ(service->GetLastRatedTime(), kOpenTimeToSecond) << "unchanged by a failed rating";

    RateReply(5);
    // The host would now accept, but the inputs equal those of the failed rating, so the stored
    // failure is returned and the count stays at 1. Only force, or a changed input, gets past it.
    EXPECT_FALSE(service->Rate(30, false, false, 0, "X"));
    EXPECT_EQ(RateCount(), 1u);
    EXPECT_TRUE(service->Rate(30, false, true, 0, "X")) << "a forced rating is sent";
}

TEST_F(TarService, FinalRatingGivesStateThreeAndANonFinalOneGoesBackToTwo) {
    auto service = Started();
    RateReply(5);
    ASSERT_TRUE(service->Rate(40, true, false, 0, "N"));
    EXPECT_EQ(service->GetState(), tBlankTarService::kFinallyRated);
    // The inputs repeat exactly, yet a second request goes out because the shortcut does not apply
    // to final ratings.
    ASSERT_TRUE(service->Rate(40, true, false, 0, "N"));
    EXPECT_EQ(RateCount(), 2u) << "a final rating is always sent";

    ASSERT_TRUE(service->Rate(40, false, false, 0, "N"));
    EXPECT_EQ(RateCount(), 3u) << "the final flag differs";
    EXPECT_EQ(service->GetState(), tBlankTarService::kStarted);
}

TEST_F(TarService, CloseSendsItsRecordWithTheCallData) {
    auto service = Started();
    const double call_time = kDay + 0.25;
    // The first member is read back through GetCallValue2 and is not in the close record. The
    // second goes to offset 1145, the third to 1129, and the fourth holds the bits of a double
    // that is sent at 1137.
    service->SetCallData({-3, 44, 0x0102030405060708, std::bit_cast<std::int64_t>(call_time)});
    EXPECT_EQ(service->GetCallValue2(), -3);
    host.ClearRecords();
    Succeed(TR_CLOSE_SERVICE, [](const RecordView& r) {
        r.SetI64(1105, -987654321);
        r.SetI32(1113, 6);
    });
    ASSERT_TRUE(service->Close(90, 16, 5, "C1"));

    ExpectedTariffRecord expected(1270, TR_CLOSE_SERVICE, owner.key);
    expected.View().SetI32(48, kServiceId);
    expected.View().SetI32(52, 90);
    // No rating has recorded a duration of 90, so the record takes the current time and not the
    // last rated time.
    expected.View().SetF64(56, kNowToSecond);
    expected.View().SetI32(64, 16);
    expected.View().SetI32(68, 5);
    expected.Text(72, "C1");
    expected.View().SetI64(1129, 0x0102030405060708);
    expected.View().SetF64(1137, call_time);
    expected.View().SetI32(1145, 44);
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_CLOSE_SERVICE)));

    EXPECT_EQ(service->GetCharge(), -987654321);
    EXPECT_EQ(service->GetChargeState(), 6);
    EXPECT_EQ(service->GetLastNotes(), "C1");
    EXPECT_EQ(service->GetState(), tBlankTarService::kStarted) << "closing keeps the state";
}

TEST_F(TarService, CloseTimeIsTheLastRatedTimeOnlyForTheLastRatedDuration) {
    auto service = Started();
    RateReply(5);
    ASSERT_TRUE(service->Rate(40, false, false, 0, "N"));
    platform::SetTestNow(kNow + 20.0 / 86400.0);
    Succeed(TR_CLOSE_SERVICE);

    // A rating of 40 was made at kNow and the clock is now 20 seconds later. Closing with 40 sends
    // the time of that rating, while closing with 41 sends the later time. Both closes can run on
    // one service because closing keeps the state.
    ASSERT_TRUE(service->Close(40, 0, 0, ""));
    EXPECT_EQ(CallsOf(TR_CLOSE_SERVICE).back().View().F64(56), kNowToSecond);
    ASSERT_TRUE(service->Close(41, 0, 0, ""));
    EXPECT_EQ(CallsOf(TR_CLOSE_SERVICE).back().View().F64(56), DaySecond(kNowSecondOfDay + 20));
    EXPECT_EQ(CallsOf(TR_CLOSE_SERVICE).back().View().F64(1137), kNow + 20.0 / 86400.0)
        << "no call time: the current time, not rounded";
}

TEST_F(TarService, CloseWorksInTheOpenedStateAndAFailureKeepsTheCharge) {
    auto service = Open();
    Fail(TR_CLOSE_SERVICE);
    // The call is sent although the service was never started. Its failure leaves notes and charge
    // state as they were, and the close can be repeated, which gives the two requests counted at
    // the end.
    EXPECT_FALSE(service->Close(0, 501, 0, "late"));
    EXPECT_EQ(service->GetLastNotes(), "");
    EXPECT_EQ(service->GetChargeState(), -1);
    Succeed(TR_CLOSE_SERVICE, [](const RecordView& r) { r.SetI32(1113, 9); });
    EXPECT_TRUE(service->Close(0, 501, 0, "late"));
    EXPECT_EQ(service->GetChargeState(), 9);
    EXPECT_EQ(CallsOf(TR_CLOSE_SERVICE).size(), 2u);
}

}  // namespace
}  // namespace pt::blank::testing
