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

// A store that fails while the form lets its blank go still unbinds it and tells the host;
// the blank can then be destroyed and another shown without the form reaching for it.
using CustomMTFFailingStore = CustomMTFProbeTest;

TEST_F(CustomMTFFailingStore, AFailingStoreStillLetsTheBlankGo) {
    const pt_handle reference = CreateAndShow();
    Probe().fail_store = true;
    host.ClearRecords();

    EXPECT_TRUE(HideBlank(reference).result);
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_EQ(BlankOf(reference)->FormRef, nullptr);
    EXPECT_EQ(host.RequestsOf(HR_FORM_HIDDEN).size(), 1u);

    bool destroyed = false;
    BlankOf(reference)->destroyed = &destroyed;
    EXPECT_TRUE(host.Send(reference, PM_DESTROY_OBJECT, Message(9)).result);
    ASSERT_TRUE(destroyed);
    Probe().fail_store = false;
    const pt_handle next = CreateAndShow(77);
    EXPECT_EQ(Form().CurrentBlank(), BlankOf(next));
}

TEST_F(CustomMTFLifecycle, RestartMakesAFreshHiddenForm) {
    CreateAndShow();
    Restart();
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
}

}  // namespace
}  // namespace pt::forms::test
