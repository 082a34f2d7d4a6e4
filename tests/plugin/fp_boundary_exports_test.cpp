// The exports as a Delphi host calls them, with its floating-point environment (three
// exceptions unmasked): the plug-in's work runs with every exception masked, the host's own
// environment is back in force inside its callback, and the host finds its environment as
// it left it, no flag raised, when the export returns.
#include <gtest/gtest.h>

#include "src/platform/fp_boundary.h"
#include "src/plugin/request_channel.h"
#include "tests/host/host_fp_state.h"
#include "tests/plugin/test_blank_kind.h"

namespace pt::plugin::testing {
namespace {

using pt::platform::CurrentFpState;
using pt::platform::FpExceptionsMasked;
using pt::platform::FpState;
using pt::testing::IsCleanDelphiState;
using pt::testing::SetDefaultFpState;
using pt::testing::SetDelphiFpState;

constexpr std::int32_t kAsked = HR_CALL_GET_CODE;

// What the message handler saw, before and after the request it makes.
struct HandlerView {
    bool ran = false;
    bool masked_before = false;
    bool masked_after = false;
};
HandlerView Seen;

double Divide(double a, double b) {
    volatile double x = a, y = b;
    volatile double quotient = x / y;
    return quotient;
}

// A message's work that raises every flag a Delphi host traps on, then asks the host.
bool FlaggingHandler(pt_handle, std::int32_t, void*, std::int32_t* result_code) {
    Seen.ran = true;
    Seen.masked_before = FpExceptionsMasked();
    Divide(1.0, 0.0);
    Divide(0.0, 0.0);
    Divide(1e308, 1e-308);
    std::int32_t code = 0;
    SendRequest(0, kAsked, nullptr, &code);
    Seen.masked_after = FpExceptionsMasked();
    *result_code = RC_OK;
    return true;
}

class FpBoundaryExports : public FrameTest {
protected:
    void SetUp() override {
        Seen = {};
        RegisterPlugin(&blank_class, &form_class, nullptr, &FlaggingHandler, nullptr);
        ASSERT_TRUE(host.Initialize().result);
        host.On(kAsked, [this](pt_handle, const base::RecordView&) {
            in_callback = CurrentFpState();
            return true;
        });
    }
    void TearDown() override {
        SetDefaultFpState();
        FrameTest::TearDown();
    }

    FpState in_callback;
};

TEST_F(FpBoundaryExports, KeepTheHostsEnvironmentAndRunThePluginMasked) {
    std::int32_t code = 0;
    SetDelphiFpState();
    const std::uint8_t answer = PT_ProcessMessage(0, PM_GET_TYPE_OPTION, nullptr, &code);
    const FpState after = CurrentFpState();
    SetDefaultFpState();

    EXPECT_EQ(answer, 1);
    ASSERT_TRUE(Seen.ran);
    EXPECT_TRUE(Seen.masked_before) << "the plug-in ran with the host's unmasked exceptions";
    EXPECT_TRUE(Seen.masked_after) << "the host's environment stayed in force after its callback";
    EXPECT_TRUE(IsCleanDelphiState(in_callback)) << std::hex << "in the callback: control " << in_callback.control
                                                 << " status " << in_callback.status << " mxcsr " << in_callback.mxcsr;
    EXPECT_TRUE(IsCleanDelphiState(after)) << std::hex << "after the export: control " << after.control << " status "
                                           << after.status << " mxcsr " << after.mxcsr;
}

TEST_F(FpBoundaryExports, GiveBackTheFlagsTheHostHadRaised) {
    // A host with a zero-divide flag of its own, masked: it finds it again.
    const std::uint16_t control = 0x137F;
    std::int32_t code = 0;
    pt::testing::SetFpState(control, 0x1F80);
    Divide(1.0, 0.0);
    const FpState before = CurrentFpState();
    PT_ProcessMessage(0, PM_GET_TYPE_OPTION, nullptr, &code);
    const FpState after = CurrentFpState();
    SetDefaultFpState();

    ASSERT_NE((before.status | before.mxcsr) & 0x04, 0u) << "no zero-divide flag to keep";
    EXPECT_EQ(after.control & pt::testing::kControlBits, before.control & pt::testing::kControlBits);
    EXPECT_EQ(after.status & 0x3F, before.status & 0x3F);
    EXPECT_EQ(after.mxcsr, before.mxcsr);
}

}  // namespace
}  // namespace pt::plugin::testing
