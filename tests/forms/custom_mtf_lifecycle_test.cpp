// The shared form's end: PT_Finalize frees the form and the view-only blank, whatever is
// shown at the time, and tells the host nothing more.
#include <gmock/gmock.h>

#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

class CustomMTFLifecycle : public CustomMTFTest {
protected:
    // Shows a stored record and returns the view-only blank, marked to report its end.
    TestBlank* ShowViewBlank(bool* destroyed) {
        const std::string text = "1=9\r\n";
        Message m(21 + text.size() + 1);
        m.I32(13, std::int32_t(text.size())).I32(17, 21).Raw(21, text);
        EXPECT_TRUE(host.Send(0, PM_SHOW_BLANK_RECORD, m).result);
        auto* view = dynamic_cast<TestBlank*>(Form().CurrentBlank());
        if (view) view->destroyed = destroyed;
        return view;
    }
};

TEST_F(CustomMTFLifecycle, FinalizeFreesTheFormAndItsViewBlank) {
    bool destroyed = false;
    ASSERT_NE(ShowViewBlank(&destroyed), nullptr);
    Form().BindBlank(nullptr);
    ASSERT_FALSE(destroyed);
    host.ClearRecords();
    ASSERT_TRUE(host.Finalize());
    EXPECT_EQ(plugin::PluginDescriptor.SharedForm, nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(host.Requests().empty());
}

TEST_F(CustomMTFLifecycle, FinalizeWhileTheViewBlankIsShown) {
    bool destroyed = false;
    ASSERT_NE(ShowViewBlank(&destroyed), nullptr);
    ASSERT_TRUE(host.Finalize());
    EXPECT_TRUE(destroyed);
}

// The host blank outlives the form by a moment (the object manager goes after it); it must
// not reach back into the freed form.
TEST_F(CustomMTFLifecycle, FinalizeWhileAHostBlankIsShown) {
    const pt_handle reference = CreateAndShow();
    bool destroyed = false;
    BlankOf(reference)->destroyed = &destroyed;
    host.ClearRecords();
    ASSERT_TRUE(host.Finalize());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(plugin::PluginDescriptor.SharedForm, nullptr);
}

TEST_F(CustomMTFLifecycle, RestartMakesAFreshHiddenForm) {
    CreateAndShow();
    Restart();
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
}

}  // namespace
}  // namespace pt::forms::test
