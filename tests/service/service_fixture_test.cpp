// The fixture itself plays the exchange as the service blank's suites expect: a blank made
// through the exports is a service blank, and the exchange's answers reach it.
#include "tests/service/service_fixture.h"

namespace pt::service::testing {
namespace {

using ServiceFixtureTest = ServiceTest;

TEST_F(ServiceFixtureTest, CreatesAServiceBlankThroughTheExports) {
    const pt_handle reference = CreateBlank();
    tServiceMTF* blank = BlankOf(reference);
    ASSERT_NE(blank, nullptr);
    call_a.present = true;
    plugin::tRMTCall* call = blank->GetCall('A');
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->GetNumber(), "1234");
    EXPECT_EQ(call->GetState(), 2);
    EXPECT_EQ(blank->GetCall('B'), nullptr);
}

}  // namespace
}  // namespace pt::service::testing
