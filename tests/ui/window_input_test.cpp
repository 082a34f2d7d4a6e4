// The entries a native backend feeds real input into: each user action fed through them
// gives what the same action through Automation gives, and what the form's route promises.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/popup_menu.h"
#include "src/ui/timer.h"
#include "src/ui/window_input.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

// Offers one target for each route: KeyPreview lets the form see keys first, lblName hands its
// accelerator to edName, btnCancel answers Esc, and miOpen has the shortcut $404F, the Ctrl bit
// 0x4000 plus 0x4F for O. The form and lblName refer to components declared further down, so these
// references can be settled only once those exist. lblName has a fixed size, which the click tests
// count on.
constexpr std::string_view kLayout = R"(
object fmInput: Form
  KeyPreview = true
  PopupMenu = Menu
  object lblName: Label
    Left = 8
    Top = 8
    Width = 60
    Height = 16
    AutoSize = false
    Caption = "&Имя"
    FocusControl = edName
  end
  object edName: Edit
    Left = 80
    Top = 8
  end
  object edPhone: Edit
    Left = 80
    Top = 40
  end
  object btnSave: Button
    Caption = "&Save"
  end
  object btnCancel: Button
    Caption = "Cancel"
    Cancel = true
  end
  object Menu: PopupMenu
    object miOpen: MenuItem
      ShortCut = $404F
    end
  end
end
)";

// A shown form whose events write a log, with the focus in edName.
class InputForm {
public:
    // The handlers set here hold this, so the object has to stay where it was constructed.
    explicit InputForm(Application& app) : form(app) {
        form.LoadLayout(kLayout);
        // The key comes by reference and is left unchanged, so its normal handling goes on after
        // the preview.
        form.OnKeyDown = [this](WinControl&, Key& key, ShiftState) { log.push_back("preview " + std::to_string(key)); };
        for (const char* name : {"edName", "edPhone"}) {
            auto& edit = form.Get<Edit>(name);
            edit.OnEnter = [this](WinControl& c) { log.push_back("enter " + c.Name()); };
            edit.OnExit = [this](WinControl& c) { log.push_back("exit " + c.Name()); };
        }
        for (const char* name : {"btnSave", "btnCancel"})
            form.Get<Button>(name).OnClick = [this](Control& c) { log.push_back("click " + c.Name()); };
        form.Get<Label>("lblName").OnClick = [this](Control& c) { log.push_back("click " + c.Name()); };
        form.Get<MenuItem>("miOpen").OnClick = [this](MenuItem&) { log.push_back("menu open"); };
        form.OnHide = [this](Form&) { log.push_back("hide"); };
        form.Show();
        form.SetActiveControl(&form.Get<Edit>("edName"));
        // Drops the events of showing and focusing, so that a test starts from an empty log.
        log.clear();
    }

    // What a user sees afterwards: the events, where the focus is, the texts, the form.
    std::vector<std::string> Outcome() const {
        std::vector<std::string> out = log;
        out.push_back("focus " + (form.ActiveControl() ? form.ActiveControl()->Name() : std::string("-")));
        out.push_back("name " + form.Get<Edit>("edName").Text());
        out.push_back(form.Visible() ? "shown" : "hidden");
        return out;
    }

    Form form;
    std::vector<std::string> log;
};

// Picks the window a native system would send keys to: the active control's, or the form's when
// none is active. Callers have to ask again after the focus moves.
std::uint32_t FocusedWindow(const Form& form) {
    return form.ActiveControl() ? form.ActiveControl()->Handle() : form.Handle();
}

// One user action done in two ways that must have the same outcome. The automation side finds its
// targets by name, the native side by window handle or component.
struct InputCase {
    const char* what;
    std::function<void(const Automation&)> automation;
    std::function<void(const WindowInput&, Form&)> native;  // as a window procedure would
    std::vector<std::string> expected;
};

const std::vector<InputCase>& Cases() {
    static const std::vector<InputCase> cases = {
        {"typing into an edit", [](const Automation& a) { a.Type("ab"); },
         [](const WindowInput& in, Form& f) {
             // Characters are sent without a key press before them, so the expected list has no
             // preview entry.
             in.Char(FocusedWindow(f), 'a');
             in.Char(FocusedWindow(f), 'b');
         },
         {"focus edName", "name ab", "shown"}},
        {"Tab moves the focus with exit and enter", [](const Automation& a) { a.PressKey(keys::kTab); },
         [](const WindowInput& in, Form& f) {
             // Taken before the key goes down: Tab moves the focus, but the release still goes to
             // the window of the press.
             const std::uint32_t w = FocusedWindow(f);
             // A true result means the key was used up. The character follows only when it was
             // not, or the Tab could reach an edit as text as well.
             if (!in.KeyDown(w, keys::kTab, 0)) in.Char(w, '\t');
             in.KeyUp(w, keys::kTab, 0);
         },
         {"preview 9", "exit edName", "enter edPhone", "focus edPhone", "name ", "shown"}},
        {"Alt accelerator of a button", [](const Automation& a) { a.PressKey('S', kAltKey); },
         [](const WindowInput& in, Form& f) {
             const std::uint32_t w = FocusedWindow(f);
             // With Alt held the character goes to SysChar. Whichever of the two calls handles the
             // accelerator, btnSave must be clicked just once.
             if (!in.KeyDown(w, 'S', kAltKey)) in.SysChar(w, 's');
             in.KeyUp(w, 'S', kAltKey);
         },
         {"preview 83", "click btnSave", "focus edName", "name ", "shown"}},
        {"Alt accelerator of a label focuses its control", [](const Automation& a) {
             a.Focus("edPhone");
             a.AltChar("И"_w1251[0]);
         },
         [](const WindowInput& in, Form& f) {
             // Reports a focus change as the system would after making it. The next line therefore
             // asks for the focused window anew and gets edPhone, and the label's accelerator then
             // sends the focus back to edName.
             in.FocusMoved(f.Get<Edit>("edPhone").Handle());
             in.SysChar(FocusedWindow(f), "И"_w1251[0]);
         },
         {"exit edName", "enter edPhone", "exit edPhone", "enter edName", "focus edName", "name ", "shown"}},
        {"menu shortcut", [](const Automation& a) { a.PressKey('O', kCtrlKey); },
         [](const WindowInput& in, Form& f) {
             const std::uint32_t w = FocusedWindow(f);
             // The key press itself has to use up a shortcut, or a character would follow it.
             if (!in.KeyDown(w, 'O', kCtrlKey)) ADD_FAILURE() << "the shortcut was not consumed";
             in.KeyUp(w, 'O', kCtrlKey);
         },
         {"preview 79", "menu open", "focus edName", "name ", "shown"}},
        {"Esc clicks the cancel button", [](const Automation& a) { a.PressKey(keys::kEscape); },
         [](const WindowInput& in, Form& f) {
             const std::uint32_t w = FocusedWindow(f);
             if (!in.KeyDown(w, keys::kEscape, 0)) in.Char(w, '\x1B');
             in.KeyUp(w, keys::kEscape, 0);
         },
         {"preview 27", "click btnCancel", "focus edName", "name ", "shown"}},
        {"a menu command", [](const Automation& a) { a.ChooseMenuItem("miOpen"); },
         [](const WindowInput& in, Form& f) { in.MenuCommand(f.Get<MenuItem>("miOpen")); },
         {"menu open", "focus edName", "name ", "shown"}},
        {"a click into an edit focuses it", [](const Automation& a) { a.Click("edPhone"); },
         [](const WindowInput& in, Form& f) { in.Click(f.Get<Edit>("edPhone").Handle(), {5, 5}, MouseButton::Left); },
         {"exit edName", "enter edPhone", "focus edPhone", "name ", "shown"}},
        {"a click on a label goes through the form's window", [](const Automation& a) { a.Click("lblName"); },
         [](const WindowInput& in, Form& f) { in.Click(f.Handle(), {10, 10}, MouseButton::Left); },
         {"click lblName", "focus edName", "name ", "shown"}},
        {"the close box hides a modeless form", [](const Automation& a) { a.CloseForm(); },
         [](const WindowInput& in, Form& f) { in.CloseBox(f.Handle()); },
         {"hide", "focus edName", "name ", "hidden"}},
    };
    return cases;
}

class WindowInputTest : public UiTest {};

TEST_F(WindowInputTest, EntriesGiveWhatAutomationGives) {
    for (const InputCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Each way gets its own application, so the second run does not start from what the first
        // left behind. Both are held to the expected list and not merely to each other.
        Application automated;
        InputForm viaAutomation(automated);
        c.automation(Automation(automated));
        EXPECT_EQ(viaAutomation.Outcome(), c.expected);

        Application fed;
        InputForm viaEntries(fed);
        c.native(WindowInput(fed), viaEntries.form);
        EXPECT_EQ(viaEntries.Outcome(), c.expected);
    }
}

TEST_F(WindowInputTest, HandlesOfNoLivingWindowAreIgnored) {
    InputForm f(app);
    const WindowInput input(app);
    std::uint32_t gone = 0;
    {
        // Lives just long enough to get a handle. Its destructor takes it out of the form at the
        // end of the block, leaving a number that no longer belongs to a window.
        Edit temp(&f.form);
        temp.SetParent(&f.form);
        gone = temp.Handle();
    }
    for (std::uint32_t window : {0u, gone, 0xFFFF'FFFFu}) {
        SCOPED_TRACE(window);
        EXPECT_FALSE(input.KeyDown(window, keys::kTab, 0));
        EXPECT_FALSE(input.KeyUp(window, keys::kTab, 0));
        EXPECT_FALSE(input.Char(window, 'x'));
        EXPECT_FALSE(input.SysChar(window, 's'));
        EXPECT_FALSE(input.FocusMoved(window));
        EXPECT_FALSE(input.Click(window, {1, 1}, MouseButton::Left));
        EXPECT_FALSE(input.CloseBox(window));
        EXPECT_FALSE(input.Activated(window));
        EXPECT_FALSE(input.Moved(window, {0, 0, 10, 10}));
    }
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.Outcome(), (std::vector<std::string>{"focus edName", "name ", "shown"}));
}

TEST_F(WindowInputTest, WhatCannotHappenIsRefused) {
    InputForm f(app);
    const WindowInput input(app);
    auto& phone = f.form.Get<Edit>("edPhone");
    // A disabled control cannot take the focus, so the report is refused and edName stays active,
    // as the last check confirms.
    phone.SetEnabled(false);
    EXPECT_FALSE(input.FocusMoved(phone.Handle()));
    EXPECT_FALSE(input.FocusMoved(f.form.Handle()));  // the form is no control to focus
    auto& item = f.form.Get<MenuItem>("miOpen");
    item.SetEnabled(false);
    EXPECT_FALSE(input.MenuCommand(item));
    f.form.Get<Button>("btnCancel").SetParent(nullptr);
    EXPECT_FALSE(input.CloseBox(phone.Handle()));  // only a form has a close box
    EXPECT_FALSE(input.Moved(phone.Handle(), {0, 0, 5, 5}));
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.form.ActiveControl(), &f.form.Get<Edit>("edName"));
}

TEST_F(WindowInputTest, ClickGoesToTheTopmostUsableDrawnControlUnderThePoint) {
    InputForm f(app);
    auto& label = f.form.Get<Label>("lblName");
    auto& over = Create<Label>(f.form, "lblOver");
    over.SetParent(&f.form);
    over.SetAutoSize(false);
    over.SetBounds(40, 8, 40, 16);  // covers the right part of lblName
    over.OnClick = [&f](Control& c) { f.log.push_back("click " + c.Name()); };
    f.form.OnClick = [&f](Control& c) { f.log.push_back("click " + c.Name()); };
    const WindowInput input(app);
    // lblName spans 8 to 67 across and lblOver 40 to 79, both 8 to 23 down, so x = 10 hits the
    // first alone and x = 50 hits both.
    input.Click(f.form.Handle(), {10, 10}, MouseButton::Left);  // lblName only
    input.Click(f.form.Handle(), {50, 10}, MouseButton::Left);  // both: the later is on top
    // A disabled control lets the click through to the one beneath it.
    over.SetEnabled(false);
    input.Click(f.form.Handle(), {50, 10}, MouseButton::Left);
    // With lblName hidden no control covers the point, and the form itself takes the click.
    label.SetVisible(false);
    input.Click(f.form.Handle(), {10, 10}, MouseButton::Left);
    EXPECT_EQ(f.log, (std::vector<std::string>{"click lblName", "click lblOver", "click lblName", "click fmInput"}));
}

TEST_F(WindowInputTest, ActivationChangesTheActiveFormButNotUnderAModalOne) {
    InputForm first(app);
    Form second(app);
    second.SetName("fmSecond");
    // Shown last, so this is the active form when the handlers are attached, and showing it leaves
    // nothing in the log.
    second.Show();
    std::vector<std::string> log;
    first.form.OnActivate = [&log](Form& f) { log.push_back("activate " + f.Name()); };
    first.form.OnDeactivate = [&log](Form& f) { log.push_back("deactivate " + f.Name()); };
    second.OnActivate = first.form.OnActivate;
    second.OnDeactivate = first.form.OnDeactivate;
    const WindowInput input(app);
    EXPECT_TRUE(input.Activated(first.form.Handle()));
    EXPECT_EQ(app.ActiveForm(), &first.form);

    Form dialog(app);
    // Runs inside ShowModal. Reporting a form that is already active returns true without raising
    // OnActivate again, which would recurse here; the result of 1 then ends the loop.
    dialog.OnActivate = [&](Form&) {
        EXPECT_TRUE(input.Activated(dialog.Handle()));
        dialog.SetModalResult(1);
    };
    dialog.ShowModal();
    second.Hide();
    EXPECT_FALSE(input.Activated(second.Handle()));  // a hidden window is not activated
    // Just the one switch from second to first is logged: opening and closing the dialog raises
    // neither event on first.form.
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate fmSecond", "activate fmInput"}));
    EXPECT_EQ(app.ActiveForm(), &first.form);
}

TEST_F(WindowInputTest, MovedFormTakesTheNewBoundsAndItsControlsFollow) {
    InputForm f(app);
    const Point before = f.form.Get<Edit>("edName").ClientOrigin();
    const Rect was = f.form.BoundsRect();
    // Offset returns a moved copy, so was still holds the old bounds for the next check.
    EXPECT_TRUE(WindowInput(app).Moved(f.form.Handle(), was.Offset(100, 50)));
    EXPECT_EQ(f.form.BoundsRect(), was.Offset(100, 50));
    EXPECT_EQ(f.form.Get<Edit>("edName").ClientOrigin(), (Point{before.x + 100, before.y + 50}));
}

// A native backend's input arrives while the loop waits, not through the queue; a dialog
// the user keeps working in must not be given up as stalled.
TEST_F(WindowInputTest, FedInputKeepsALoopFromStalling) {
    InputForm f(app);
    // The limit is 25 minutes and a key comes every 10, so six keys take 60 minutes. Timer ticks
    // alone do not restart the limit; without the characters the dialog would be given up at 25
    // minutes, after two ticks. Each fed character starts the limit afresh, which leaves gaps of
    // only 10 minutes.
    app.SetIdleLimitMs(25 * 60 * 1000);
    Form dialog(app);
    auto& edit = Create<Edit>(dialog, "edNote");
    edit.SetParent(&dialog);
    Timer user(&dialog);  // stands for the windowing system delivering a key every 10 minutes
    user.SetInterval(10 * 60 * 1000);
    int typed = 0;
    user.OnTimer = [&](Timer&) {
        WindowInput(app).Char(edit.Handle(), 'x');
        if (++typed == 6) dialog.SetModalResult(1);
    };
    EXPECT_EQ(dialog.ShowModal(), 1);
    EXPECT_EQ(edit.Text(), "xxxxxx");
}

}  // namespace
}  // namespace pt::ui::test
