// Account access: the 137-byte TR_ACCOUNT_ACCESS record as the tariff subsystem receives it,
// and how its answer moves the blank's account state.
#include <cstdint>
#include <vector>

#include "src/service/service_blank_tar_session.h"
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {


// Fixture that makes a blank and keeps both its handle and the object behind it. Tests drive the
// object through Request, then read what was sent from the recorded tariff calls and the outcome
// from GetAccountState.
class AccountAccessTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        reference = CreateBlank();
        blank = BlankOf(reference);
        ASSERT_NE(blank, nullptr);
        // Whatever creating the blank recorded is dropped, so the size checks below count only the
        // test's own requests.
        host.ClearRecords();
    }
    // One access request with the subsystem answering `status`; the out code is preset to
    // a value the request must overwrite.
    bool Request(std::int32_t mode, std::int32_t status) {
        tariff.access_status = status;
        std::int32_t code = 77;
        const bool granted = blank->RequestAccountAccess(mode, &code);
        // Zero is expected for refused and unanswered requests too, so a refusal shows in the
        // return value and never in the code.
        EXPECT_EQ(code, 0);
        return granted;
    }

    pt_handle reference = 0;
    tServiceMTF* blank = nullptr;
};

TEST_F(AccountAccessTest, SendsTheAccessRecordByteForByte) {
    ASSERT_TRUE(Request(TR_ACCESS_MODE_VIEW, 0));

    const std::vector<TariffCall> calls = TariffCallsOf(TR_ACCOUNT_ACCESS);
    ASSERT_EQ(calls.size(), 1u);
    // Starting from zeros means a gap between the fields set below must go out as zero, or the
    // whole-vector comparison fails. The record is packed: the integer at 109 is not on a 4-byte
    // boundary.
    std::vector<std::uint8_t> expected(137, 0);
    const base::RecordView e(expected.data(), expected.size());
    e.SetI32(0, 137);
    e.SetI32(4, TR_ACCOUNT_ACCESS);
    e.SetI32(12, 2147483647);
    e.SetI64(16, kBlankKey);
    e.SetI32(24, 1);  // ReplyCode and ReplyStatus as preset before sending
    e.SetI32(28, 3);
    e.SetF64(48, kNow);
    e.SetI32(56, TR_ACCESS_MODE_VIEW);
    e.SetI32(60, 8);
    e.SetI32(109, 4);
    e.SetI32(113, 4);
    e.SetI32(117, 133);
    EXPECT_EQ(calls[0].bytes, expected);
    EXPECT_EQ(calls[0].key, kBlankKey);
}

// The second request must go out although active access is already held; nothing is answered from
// the current state.
TEST_F(AccountAccessTest, SendsTheModeAsGiven) {
    Request(TR_ACCESS_MODE_ACTIVE, 0);
    Request(TR_ACCESS_MODE_VIEW, 0);
    const std::vector<TariffCall> calls = TariffCallsOf(TR_ACCOUNT_ACCESS);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].View().I32(56), TR_ACCESS_MODE_ACTIVE);
    EXPECT_EQ(calls[1].View().I32(56), TR_ACCESS_MODE_VIEW);
}

struct AccessCase {
    const char* name;
    std::int32_t first_mode;  // -1: no earlier request (state 0)
    std::int32_t mode;
    std::int32_t status;
    bool granted;
    std::uint8_t state;
};

class AccessStateTest : public AccountAccessTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessStateTest, MovesTheAccountState) {
    const AccessCase& c = GetParam();
    if (c.first_mode >= 0) {
        ASSERT_TRUE(Request(c.first_mode, 0));
    }
    EXPECT_EQ(Request(c.mode, c.status), c.granted);
    EXPECT_EQ(blank->GetAccountState(), c.state);
}

// The lowest bit of the mode decides: 3 counts as view and gives state 1, 4 counts as active and
// gives state 2. A refusal depends on the state before it, not on the mode asked: state 2
// survives, state 1 falls to 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, AccessStateTest,
    ::testing::Values(AccessCase{"ActiveGranted", -1, 0, 0, true, 2}, AccessCase{"ViewGranted", -1, 1, 0, true, 1},
                      AccessCase{"OddModeIsView", -1, 3, 0, true, 1},
                      AccessCase{"EvenModeIsActive", -1, 4, 0, true, 2},
                      AccessCase{"ViewLowersActive", 0, 1, 0, true, 1},
                      AccessCase{"RefusedViewKeepsActive", 0, 1, 5, false, 2},
                      AccessCase{"RefusedActiveKeepsActive", 0, 0, 5, false, 2},
                      AccessCase{"RefusedViewDropsView", 1, 1, 5, false, 0},
                      AccessCase{"RefusedActiveDropsView", 1, 0, 5, false, 0},
                      AccessCase{"RefusedOnNone", -1, 0, 5, false, 0}),
    [](const ::testing::TestParamInfo<AccessCase>& p) { return std::string(p.param.name); });

TEST_F(AccountAccessTest, AnUnansweredRequestIsARefusal) {
    ASSERT_TRUE(Request(TR_ACCESS_MODE_VIEW, 0));
    // The status stays 0, which would grant, so the refusal can come only from the host returning
    // false. View access is then lost just as with a refusing answer.
    host.On(HR_TARIFF_REQUEST, [](pt_handle, const base::RecordView&) { return false; });
    EXPECT_FALSE(Request(TR_ACCESS_MODE_VIEW, 0));
    EXPECT_EQ(blank->GetAccountState(), 0);
}

TEST_F(AccountAccessTest, ABlankTheTariffSubsystemDoesNotKnowSendsNothing) {
    ASSERT_TRUE(Request(TR_ACCESS_MODE_ACTIVE, 0));
    // The key goes away after the grant, so the blank holds state 2 when it asks again. A refusing
    // answer would leave that state alone.
    host_tariff_key.reset();
    host.ClearRecords();
    EXPECT_FALSE(Request(TR_ACCESS_MODE_VIEW, 0));
    EXPECT_EQ(blank->GetAccountState(), 0);  // even active access is lost
    EXPECT_TRUE(TariffCallsOf(TR_ACCOUNT_ACCESS).empty());
}

}  // namespace
}  // namespace pt::service::testing
