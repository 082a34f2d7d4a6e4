// Binding a host blank to the shared form and unbinding it, as the host drives it: the
// form shows the blank's header and tells the host, stores the fields before it lets a
// blank go, and tells the host when it hides.
#include <gmock/gmock.h>

#include "src/ui/label.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/tab_set.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;

// Drives the shared form through host messages or direct BindBlank calls, then compares three
// views of one binding: the form's current blank, the blank's FormRef and the requests the host
// recorded. HookActiveControl adds a fourth view, taken while a control is being left, which shows
// the order of storing, unbinding and telling the host. It needs a focused control, so a blank has
// to be shown before the hook is set. Tests that count requests over several passes clear the
// host's records between them.
class CustomMTFBinding : public CustomMTFProbeTest {
protected:
    // An exit hook on the control that has the focus, recording each run with what the
    // host had heard by then and whether the blank was still bound.
    void HookActiveControl() {
        ui::WinControl* active = Form().ActiveControl();
        ASSERT_NE(active, nullptr) << "the shown form focuses its first tab stop";
        ASSERT_TRUE(Form().SetExitHook(active, [this](ui::WinControl&, std::int32_t reason, ui::WinControl*&) {
            // Read inside the hook, so the entry describes the moment of the exit; after the
            // unbinding both sides would already be empty.
            const blank::tRMTBlank* bound = Form().CurrentBlank();
            // A blank counts as bound only if the form points to it and its FormRef points back.
            // An exit with reason 1 before the host is told gives "1 bound hidden-told:0".
            stores.push_back(std::to_string(reason) + (bound && bound->FormRef == &Form() ? " bound" : " unbound") +
                             " hidden-told:" + std::to_string(host.RequestsOf(HR_FORM_HIDDEN).size()));
        }));
    }
    // Entries in the order of the exits, so front() is the first store; later exits may follow it.
    std::vector<std::string> stores;
};

TEST_F(CustomMTFBinding, ShowBlankShowsItsHeaderAndTellsTheHost) {
    const pt_handle reference = CreateAndShow(1234);
    TestBlank* blank = BlankOf(reference);
    ASSERT_NE(blank, nullptr);
    TfmCustomMTF& form = Form();

    EXPECT_TRUE(form.IsVisible());
    EXPECT_EQ(form.CurrentBlank(), blank);
    EXPECT_EQ(blank->FormRef, &form);
    EXPECT_TRUE(blank->IsShownInForm());
    EXPECT_EQ(See("lblNOrder").caption, "1234");
    EXPECT_EQ(See("lblDate").caption, "10.08.2005 17:10");
    EXPECT_EQ(See("lblPaymType").caption, "Служебный"_w1251);
    EXPECT_EQ(See().caption, "Служебный"_w1251);
    EXPECT_EQ(form.GetPopupMenu(), form.BlankMenu);
    EXPECT_TRUE(See("pnlHeader").effectivelyEnabled);
    EXPECT_TRUE(See("tsMainFields").enabled);
    EXPECT_EQ(See("tbsPages").selected, 0);
    EXPECT_EQ(form.pcPages->ActivePage(), form.tsMainFields);
    EXPECT_EQ(host.RequestsOf(HR_FORM_SHOWN).size(), 1u);
    EXPECT_TRUE(host.RequestsOf(HR_FORM_HIDDEN).empty());
    // The mode of PM_SHOW_BLANK reaches BlankShown; the fields loaded inside a bracket.
    EXPECT_THAT(Probe().shown_modes, ElementsAre(0));
    // Without this check the loop below would pass on an empty list, that is, when no field was
    // loaded at all.
    ASSERT_FALSE(Probe().update_count_in_load.empty());
    for (std::int32_t depth : Probe().update_count_in_load) EXPECT_GT(depth, 0);
    // The bracket has to be closed again once the blank is shown.
    EXPECT_EQ(form.UpdateCount(), 0);
}

TEST_F(CustomMTFBinding, ShowBlankAnswersTheFormsWindowHandle) {
    AnswerOrder(7, kOrderTime);
    const pt_handle reference = CreateBlank();
    const Reply reply = ShowBlank(reference);
    ASSERT_TRUE(reply.result);
    // The form's handle comes back in the host's own record, as four bytes at offset 9.
    EXPECT_EQ(reply.record.View().U32(9), Form().GetWindowHandle());
}

// An order time that is no date cannot be shown; the blank is not kept, so freeing it and
// showing another blank afterwards is safe.
TEST_F(CustomMTFBinding, BlankThatCannotBeShownIsNotKept) {
    AnswerOrder(7, 1e300);
    const pt_handle bad = CreateBlank();
    const Reply reply = ShowBlank(bad);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    // The blank itself still exists after the failed show; only the link between it and the form
    // is gone.
    EXPECT_EQ(BlankOf(bad)->FormRef, nullptr);
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_EQ(Form().UpdateCount(), 0);
    EXPECT_TRUE(host.Send(bad, PM_DESTROY_OBJECT, Message(9)).result);

    // A second blank goes through the same form, which shows that the failed attempt left no
    // half-made binding and no open update bracket.
    const pt_handle good = CreateAndShow(8);
    EXPECT_EQ(Form().CurrentBlank(), BlankOf(good));
    EXPECT_EQ(See("lblNOrder").caption, "8");
}

TEST_F(CustomMTFBinding, ShowModeIsPassedToBlankShown) {
    AnswerOrder(7, kOrderTime);
    const pt_handle reference = CreateBlank();
    // Mode 3 differs from the 0 seen for an ordinary show, so a constant passed to BlankShown
    // would be noticed.
    ASSERT_TRUE(ShowBlank(reference, 3).result);
    EXPECT_THAT(Probe().shown_modes, ElementsAre(3));
}

TEST_F(CustomMTFBinding, OrderTimeShowsDayMonthYearHoursMinutes) {
    struct Case {
        double time;
        const char* shown;
    };
    // The whole part counts days and the fraction is the time of day: 1030 of 1440 minutes is
    // 17:10. The last case lies 59 seconds past 23:59 and still shows 23:59, so seconds are cut
    // off and not rounded into the next day.
    const Case cases[] = {
        {38574.0 + (17 * 60 + 10) / 1440.0, "10.08.2005 17:10"},
        {36526.0 + 5 / 1440.0, "01.01.2000 00:05"},
        {45657.0 + (23 * 60 + 59) / 1440.0 + 59 / 86400.0, "31.12.2024 23:59"},
    };
    // No pass hides its blank, so from the second one on the new blank also replaces a bound one.
    for (const Case& c : cases) {
        AnswerOrder(1, c.time);
        const pt_handle reference = CreateBlank();
        ASSERT_TRUE(ShowBlank(reference).result);
        EXPECT_EQ(See("lblDate").caption, c.shown);
    }
}

// Each of the host's ways to hide: the blank message, the window message, the blank's end.
TEST_F(CustomMTFBinding, HidingStoresTheFieldsFirstThenUnbindsAndTellsTheHost) {
    struct Way {
        const char* name;
        // Takes the blank's reference; PM_HIDE_FORM ignores it because that message goes to handle
        // 0 and not to a blank.
        std::function<Reply(pt_handle)> hide;
    };
    const Way ways[] = {
        {"PM_HIDE_BLANK", [this](pt_handle r) { return HideBlank(r); }},
        {"PM_HIDE_FORM", [this](pt_handle) { return host.Send(0, PM_HIDE_FORM); }},
        {"PM_DESTROY_OBJECT", [this](pt_handle r) { return host.Send(r, PM_DESTROY_OBJECT, Message(9)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Records and stores start empty on each pass; otherwise the single HR_FORM_HIDDEN
        // expected below would add up over the ways.
        host.ClearRecords();
        stores.clear();
        const pt_handle reference = CreateAndShow();
        TestBlank* blank = BlankOf(reference);
        bool destroyed = false;
        blank->destroyed = &destroyed;
        HookActiveControl();

        const Reply reply = way.hide(reference);
        EXPECT_TRUE(reply.result) << "code " << reply.code;
        EXPECT_FALSE(Form().IsVisible());
        EXPECT_EQ(Form().CurrentBlank(), nullptr);
        // PM_DESTROY_OBJECT ends the blank, and its FormRef may be read only while the object
        // exists.
        if (!destroyed) {
            EXPECT_EQ(blank->FormRef, nullptr);
        }
        ASSERT_FALSE(stores.empty());
        // The first exit has to find the blank bound on both sides and no HR_FORM_HIDDEN sent; a
        // store after the unbinding would have no blank to write to.
        EXPECT_EQ(stores.front(), "1 bound hidden-told:0") << "fields are stored before the blank lets go";
        EXPECT_EQ(host.RequestsOf(HR_FORM_HIDDEN).size(), 1u);
        EXPECT_THAT(RequestCodes({HR_FORM_SHOWN, HR_FORM_HIDDEN}), ElementsAre(HR_FORM_SHOWN, HR_FORM_HIDDEN));
    }
}

TEST_F(CustomMTFBinding, HideFormWithNothingBoundAnswersSuccess) {
    const Reply reply = host.Send(0, PM_HIDE_FORM);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.code, RC_OK);
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_TRUE(host.RequestsOf(HR_FORM_HIDDEN).empty()) << "a hidden form does not hide again";
}

TEST_F(CustomMTFBinding, ShowingAnotherBlankLetsTheFirstGo) {
    const pt_handle first = CreateAndShow(1);
    const pt_handle second = CreateAndShow(2);
    EXPECT_EQ(BlankOf(first)->FormRef, nullptr);
    EXPECT_FALSE(BlankOf(first)->IsShownInForm());
    EXPECT_EQ(Form().CurrentBlank(), BlankOf(second));
    EXPECT_TRUE(BlankOf(second)->IsShownInForm());
    EXPECT_EQ(See("lblNOrder").caption, "2");
    // The first blank's hiding is reported before the second one's showing, so the host never
    // hears of two shown blanks at once.
    EXPECT_THAT(RequestCodes({HR_FORM_SHOWN, HR_FORM_HIDDEN}),
                ElementsAre(HR_FORM_SHOWN, HR_FORM_HIDDEN, HR_FORM_SHOWN));
}

// Binding straight from one blank to another: unbinding the first hides the form, whose hide
// event unbinds again from inside; the second blank still ends up shown, once.
TEST_F(CustomMTFBinding, NestedUnbindFromTheHideEventIsHarmless) {
    const pt_handle first = CreateAndShow(1);
    AnswerOrder(2, kOrderTime);
    const pt_handle second = CreateBlank();
    // Set while the first blank is shown, so the exit recorded below belongs to its unbinding.
    HookActiveControl();

    // Called directly, with no hide message in between, so BindBlank itself has to let the first
    // blank go.
    Form().BindBlank(BlankOf(second));

    EXPECT_EQ(Form().CurrentBlank(), BlankOf(second));
    EXPECT_EQ(BlankOf(second)->FormRef, &Form());
    EXPECT_EQ(BlankOf(first)->FormRef, nullptr);
    EXPECT_TRUE(Form().IsVisible());
    EXPECT_EQ(See("lblNOrder").caption, "2");
    // The nested unbinding must leave the update brackets balanced as well.
    EXPECT_EQ(Form().UpdateCount(), 0);
    EXPECT_THAT(RequestCodes({HR_FORM_SHOWN, HR_FORM_HIDDEN}),
                ElementsAre(HR_FORM_SHOWN, HR_FORM_HIDDEN, HR_FORM_SHOWN));
    ASSERT_FALSE(stores.empty());
    EXPECT_EQ(stores.front(), "1 bound hidden-told:0");
}

TEST_F(CustomMTFBinding, UnbindingTwiceHidesOnce) {
    CreateAndShow();
    Form().BindBlank(nullptr);
    // Nothing is bound any more: the fields are reset again, but the hidden form sends no second
    // HR_FORM_HIDDEN.
    Form().BindBlank(nullptr);
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_EQ(host.RequestsOf(HR_FORM_HIDDEN).size(), 1u);
    EXPECT_GE(Probe().resets, 2) << "every unbinding resets the fields";
}

TEST_F(CustomMTFBinding, ShownFormFocusesItsFirstTabStop) {
    CreateAndShow();
    // The search starts from no control and goes forward, so it yields the first control in tab
    // order.
    ui::WinControl* first = Form().FindNextControl(nullptr, true, true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Form().ActiveControl(), first);
}

TEST_F(CustomMTFBinding, AnotherFormOfThePluginTakingTheFocusUnbinds) {
    const pt_handle reference = CreateAndShow();
    ui::Form other(App());
    other.SetName("OtherForm");
    // Showing the other form deactivates this one, and that alone unbinds the blank; no hide
    // message is sent.
    other.Show();
    EXPECT_FALSE(Form().IsVisible());
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_EQ(BlankOf(reference)->FormRef, nullptr);
    EXPECT_EQ(host.RequestsOf(HR_FORM_HIDDEN).size(), 1u);
}

TEST_F(CustomMTFBinding, DeactivationWithNothingBoundDoesNothing) {
    Form().Show();
    // Drops whatever showing the form reported, so the check below sees only what the deactivation
    // causes.
    host.ClearRecords();
    ui::Form other(App());
    other.Show();
    EXPECT_TRUE(Form().IsVisible()) << "only a bound blank is let go";
    EXPECT_TRUE(host.RequestsOf(HR_FORM_HIDDEN).empty());
}

TEST_F(CustomMTFBinding, UpdateCountNeverDropsBelowZero) {
    Form().SetUpdateCount(-3);
    EXPECT_EQ(Form().UpdateCount(), 0);
    Form().SetUpdateCount(2);
    EXPECT_EQ(Form().UpdateCount(), 2);
    // Starts the bracket from zero, so the count afterwards shows whether RefreshViewAndMenu
    // closes what it opens.
    Form().SetUpdateCount(0);
    Form().RefreshViewAndMenu();  // a bracket without a blank
    EXPECT_EQ(Form().UpdateCount(), 0);
}

TEST_F(CustomMTFBinding, BlankSessionIsTheBoundBlanksSession) {
    EXPECT_EQ(Form().GetBlankSession(), nullptr);
    const pt_handle reference = CreateAndShow(1, kSession);
    // Guards the comparison below, which two null sessions would satisfy too.
    ASSERT_NE(BlankOf(reference)->GetSession(), nullptr);
    EXPECT_EQ(Form().GetBlankSession(), BlankOf(reference)->GetSession());
    HideBlank(reference);
    EXPECT_EQ(Form().GetBlankSession(), nullptr);
}

}  // namespace
}  // namespace pt::forms::test
