/*
 * Checks which control gets the focus: the tab order search, the Tab key, and what happens when
 * the focused control is hidden, disabled or freed. The fixture builds one fixed tree of panels,
 * edits and a button, and the tests name its controls by short strings. The form under test logs
 * each call to its overridable focus operation, so a test can compare both the resulting active
 * control and the calls that led to it. Tests that look at the log after showing the form clear it
 * first, because showing moves the focus too.
 */
#include <gtest/gtest.h>

#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/edit.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/ui_error.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

// Records every focus change that reaches the overridable operation.
class RecordingForm : public Form {
public:
    using Form::Form;
    bool SetFocusedControl(WinControl* control) override {
        // Logged before the base class acts, so a call stays in the log whatever the base makes of
        // it. A dash stands for taking the focus away.
        log.push_back(control ? control->Name() : "-");
        return Form::SetFocusedControl(control);
    }
    std::vector<std::string> log;
};

class FocusTest : public UiTest {
protected:
    // panelA { a1 a2 }  b (hidden)  c (disabled)  panelD { d1 (no tab stop) d2 }  e
    void SetUp() override {
        // Creation order matters here: the tests expect the tab order to follow it. The hidden,
        // the disabled and the no-stop edit lie between the others so that a search has to step
        // over them.
        UiTest::SetUp();
        auto& panelA = Add<Panel>("panelA", &form);
        Add<Edit>("a1", &panelA);
        Add<Edit>("a2", &panelA);
        Add<Edit>("b", &form).SetVisible(false);
        Add<Edit>("c", &form).SetEnabled(false);
        auto& panelD = Add<Panel>("panelD", &form);
        Add<Edit>("d1", &panelD).SetTabStop(false);
        Add<Edit>("d2", &panelD);
        Add<Button>("e", &form);
    }

    template <class T>
    T& Add(std::string_view name, WinControl* parent) {
        auto& c = Create<T>(form, name);
        c.SetParent(parent);
        return c;
    }
    // Looks the control up by name on every call and returns a pointer that the form's tree owns;
    // it must not be kept across a delete.
    WinControl* W(std::string_view name) { return &form.Get<WinControl>(name); }
    std::string Next(std::string_view from, bool forward) {
        // An empty name starts the search from no control, which gives the first or last stop. The
        // last two arguments ask for tab stops only and do not limit the search to the parent of
        // the start.
        WinControl* n = form.FindNextControl(from.empty() ? nullptr : W(from), forward, true, false);
        return n ? n->Name() : "-";
    }

    RecordingForm form{app};
};

TEST_F(FocusTest, TabOrderRunsOverTheWholeFormBothWays) {
    std::vector<std::string> forward;
    std::string at;
    // Five steps over four stops, so the last one shows the search wrapping round from e to a1.
    // The panels themselves never appear, only what they hold.
    for (int i = 0; i < 5; ++i) forward.push_back(at = Next(at, true));
    EXPECT_EQ(forward, (std::vector<std::string>{"a1", "a2", "d2", "e", "a1"}));

    std::vector<std::string> backward;
    at = "";
    for (int i = 0; i < 5; ++i) backward.push_back(at = Next(at, false));
    EXPECT_EQ(backward, (std::vector<std::string>{"e", "d2", "a2", "a1", "e"}));
}

TEST_F(FocusTest, SearchWithinTheParentAndWithoutTabStops) {
    // Limited to panelA, the search wraps from a2 back to a1 instead of going on to d2.
    EXPECT_EQ(form.FindNextControl(W("a2"), true, true, true), W("a1"));
    EXPECT_EQ(form.FindNextControl(W("d2"), false, false, false), W("d1")) << "d1 is no tab stop but can focus";
    EXPECT_EQ(form.FindNextControl(W("d2"), false, false, true), W("d1"));
}

TEST_F(FocusTest, TabOrderCanBeChanged) {
    // Moving e to the front shifts the others back without changing their order among themselves.
    W("e")->SetTabOrder(0);
    EXPECT_EQ(Next("", true), "e");
    EXPECT_EQ(Next("e", true), "a1");
}

TEST_F(FocusTest, FocusChangesGoThroughTheOverridableOperationWithEvents) {
    std::vector<std::string> events;
    for (const char* name : {"a1", "a2"}) {
        W(name)->OnEnter = [&events](WinControl& c) { events.push_back("enter " + c.Name()); };
        W(name)->OnExit = [&events](WinControl& c) { events.push_back("exit " + c.Name()); };
    }
    form.SetActiveControl(W("a1"));
    // Tab reaches the same operation as a direct call. The old control's exit event comes before
    // the new one's enter event, and no intermediate "-" is logged.
    form.KeyDown(keys::kTab, 0);
    EXPECT_EQ(form.ActiveControl(), W("a2"));
    EXPECT_EQ(form.log, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(events, (std::vector<std::string>{"enter a1", "exit a1", "enter a2"}));

    form.KeyDown(keys::kTab, kShiftKey);
    EXPECT_EQ(form.ActiveControl(), W("a1"));
}

TEST_F(FocusTest, HidingOrDisablingTheActiveControlTakesTheFocusAway) {
    form.SetActiveControl(W("a2"));
    // Hiding the parent is enough: a2 itself stays visible by its own setting, but it can no
    // longer hold the focus. The loss goes through the overridable operation with a null control.
    form.Get<Panel>("panelA").SetVisible(false);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.log.back(), "-");
    EXPECT_EQ(Next("", true), "d2");

    form.SetActiveControl(W("d2"));
    W("d2")->SetEnabled(false);
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST_F(FocusTest, FreeingTheActiveControlForgetsIt) {
    form.SetActiveControl(W("a1"));
    // Deleting the control must clear the form's pointer to it and take it out of the tab order,
    // so the next search starts with a2.
    delete W("a1");
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(Next("", true), "a2");
}

TEST_F(FocusTest, HiddenOrDisabledControlsRefuseTheFocus) {
    EXPECT_THROW(form.SetActiveControl(W("b")), UiError);
    EXPECT_THROW(form.SetActiveControl(W("c")), UiError);
    // Asking the control itself is refused in the same way as asking the form.
    EXPECT_THROW(W("c")->SetFocus(), UiError);
}

TEST_F(FocusTest, ControlsOnInactivePagesAreSkipped) {
    auto& pages = Add<PageControl>("pages", &form);
    auto& first = Create<TabSheet>(form, "first");
    auto& second = Create<TabSheet>(form, "second");
    first.SetPageControl(&pages);
    second.SetPageControl(&pages);
    Add<Edit>("onFirst", &first);
    Add<Edit>("onSecond", &second);
    // The page control would otherwise be a stop of its own between e and the edits on its pages.
    pages.SetTabStop(false);

    EXPECT_EQ(Next("e", true), "onFirst");
    // Switching the page hides the first sheet, and with it onFirst drops out of the search.
    pages.SetActivePageIndex(1);
    EXPECT_FALSE(first.Visible());
    EXPECT_EQ(Next("e", true), "onSecond");
}

// As the system sends a window no focus message when it has the focus already, a user
// focusing the focused control reaches no focus operation; on a form that is not active it
// does, as the form's activation moves the focus into the control.
TEST_F(FocusTest, FocusingTheFocusedControlOfTheActiveFormChangesNothing) {
    Automation user(app);
    form.SetName("fmFocus");
    form.Show();
    // Showing has already focused a1 and logged it. Clearing the log leaves just the user's steps:
    // a1 changes nothing, the first a2 is logged, the second is not.
    form.log.clear();
    user.Focus("a1");
    user.Focus("a2");
    user.Focus("a2");
    EXPECT_EQ(form.log, (std::vector<std::string>{"a2"}));

    Form other(app);
    other.SetName("Other");
    other.Show();
    ASSERT_FALSE(form.Active());
    form.log.clear();
    // The dotted name picks the control on a form that is not the active one. The control is still
    // that form's active control, yet the operation runs again because the form has to be
    // activated.
    user.Focus("fmFocus.a2");
    EXPECT_EQ(form.log, (std::vector<std::string>{"a2"}));
}

TEST_F(FocusTest, ShowingAFormFocusesItsFirstTabStop) {
    form.Show();
    EXPECT_EQ(form.ActiveControl(), W("a1"));
    EXPECT_TRUE(form.Active());
}

}  // namespace
}  // namespace pt::ui::test
