// The native backend's UserActions (user_actions.h): each action as the window messages the
// system sends for it, to the real windows of the controls: keys as WM_KEYDOWN, WM_CHAR and
// WM_KEYUP (WM_SYS... with Alt) to the window with the form's focus, with Shift, Ctrl and Alt
// held in the thread's keyboard state while they go; clicks as WM_LBUTTONDOWN and
// WM_LBUTTONUP, so that buttons tell their parents as they do for the mouse; the focus by
// SetFocus; a menu item as the WM_COMMAND its menu sends its form (menu_commands.h); the
// close box as WM_SYSCOMMAND SC_CLOSE; a list or combo box pick as the selection and the
// notification its control sends. Tab sets, page controls and radio groups are drawn by the
// framework, and a menu item on no form has no window to go to: their picks and choices go
// straight to the framework. The windows are brought in line with the framework before and
// after each action, as after a user's. While the system's menu runs (Application::MenuInLoop),
// keys are posted for the menu's loop to take and a choice ends the menu with that item.
#pragma once

#include "src/ui/user_actions.h"

namespace pt::ui::win32 {

class Win32Backend;

class WindowMessageActions : public UserActions {
public:
    WindowMessageActions(Application& app, Win32Backend& backend) : UserActions(app), backend_(&backend) {}

    void Focus(WinControl& control) const override;
    void Type(Form& form, char ch) const override;
    void PressKey(Form& form, Key key, ShiftState shift) const override;
    void AltChar(Form& form, char ch) const override;
    void Click(WinControl& window, Point client) const override;
    void Press(Button& button) const override;
    void ChooseMenuItem(MenuItem& item) const override;
    void CloseBox(Form& form) const override;
    void Select(Control& control, int index) const override;

private:
    void InLine() const;
    void KeyToMenu(Key key) const;

    Win32Backend* backend_;
};

}  // namespace pt::ui::win32
