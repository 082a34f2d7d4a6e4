// The real blank form's windows as the host knows them: they belong to the application
// window the host gave PT_Initialize, and the window handle the host is told is the one the
// form's backend made.
#include <gtest/gtest.h>

#include "src/ui/headless_backend.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using FormWindowOwner = ServiceFormTest;
using pt::testing::Message;
using pt::testing::Reply;

const ui::HeadlessBackend& BackendOf(const TfmCustomMTF& form) {
    return dynamic_cast<const ui::HeadlessBackend&>(form.GetApplication().GetBackend());
}

TEST_F(FormWindowOwner, FormsBelongToTheHostsApplicationWindow) {
    EXPECT_EQ(BackendOf(Form()).OwnerWindow(), pt::testing::TestHost::kAppWindow);

    // Another start with another window: the new form's backend is told that one.
    constexpr pt_handle kOtherWindow = 0x00C0'FFEE;
    host.Finalize();
    ASSERT_TRUE(host.Initialize(kOtherWindow).result);
    EXPECT_EQ(BackendOf(Form()).OwnerWindow(), kOtherWindow);
    EXPECT_EQ(Form().GetApplication().OwnerWindow(), kOtherWindow);
}

TEST_F(FormWindowOwner, HostIsToldTheHandleOfTheFormsOwnWindow) {
    Message m(21);
    const Reply reply = host.Send(0, PM_SHOW_BLANK_RECORD, m);
    ASSERT_TRUE(reply.result) << "code " << reply.code;
    const pt_handle window = reply.record.View().U32(9);
    EXPECT_NE(window, 0u);
    EXPECT_EQ(Form().GetApplication().FormByHandle(window), &Form());
}

}  // namespace
}  // namespace pt::forms::test
