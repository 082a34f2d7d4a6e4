#include "src/ui/user_actions.h"

#include "src/ui/application.h"
#include "src/ui/backend.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "src/ui/page_control.h"
#include "src/ui/popup_menu.h"
#include "src/ui/radio_group.h"
#include "src/ui/tab_set.h"
#include "src/ui/ui_error.h"
#include "src/ui/window_input.h"

namespace pt::ui {

std::unique_ptr<UserActions> Backend::UserActionsFor(Application& app) { return std::make_unique<UserActions>(app); }

// The system tells a window of the focus only when it moves to it: focusing the control that
// has it already, on the active form, changes nothing.
void UserActions::Focus(WinControl& control) const {
    if (control.Focused() && control.ParentForm()->Active()) return;
    WindowInput(App()).FocusMoved(control.Handle());
}

void UserActions::Type(Form& form, char ch) const { WindowInput(App()).Char(form.Handle(), ch); }

void UserActions::PressKey(Form& form, Key key, ShiftState shift) const {
    const WindowInput input(App());
    if (PopupMenu* menu = App().MenuInLoop()) {
        menu->LoopKey(key);
        return;
    }
    const std::uint32_t window = form.Handle();
    // The key may close or free the form: its character goes to whatever is active then,
    // and its key-up nowhere when the window is gone.
    if (!input.KeyDown(window, key, shift)) {
        const char ch = KeyChar(key, shift);
        if (ch && App().ActiveForm()) {
            const std::uint32_t now = App().ActiveForm()->Handle();
            if (shift & kAltKey) input.SysChar(now, ch);
            else if (!(shift & kCtrlKey)) input.Char(now, ch);
        }
    }
    input.KeyUp(window, key, shift);
}

void UserActions::AltChar(Form& form, char ch) const { WindowInput(App()).SysChar(form.Handle(), ch); }

void UserActions::Click(WinControl& window, Point client) const {
    WindowInput(App()).Click(window.Handle(), client, MouseButton::Left);
}

void UserActions::Press(Button& button) const { button.Click(); }

void UserActions::ChooseMenuItem(MenuItem& item) const {
    if (PopupMenu* menu = App().MenuInLoop()) menu->EndWithChoice(&item);
    else WindowInput(App()).MenuCommand(item);
}

void UserActions::CloseBox(Form& form) const { WindowInput(App()).CloseBox(form.Handle()); }

void UserActions::Select(Control& c, int index) const {
    if (auto* l = dynamic_cast<ListBox*>(&c)) l->SelectByUser(index);
    else if (auto* cb = dynamic_cast<ComboBox*>(&c)) cb->SelectByUser(index);
    else if (auto* t = dynamic_cast<TabSet*>(&c)) t->SelectByUser(index);
    else if (auto* p = dynamic_cast<PageControl*>(&c)) p->SelectByUser(index);
    else if (auto* r = dynamic_cast<RadioGroup*>(&c)) r->SelectByUser(index);
    else throw AutomationError("'" + c.Name() + "' has no items to pick from");
}

}  // namespace pt::ui
