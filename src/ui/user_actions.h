// How Automation's actions (automation.h) reach the application's windows. Automation checks
// what a user could do and says what is done; a UserActions delivers it. This one, every
// backend's unless it gives its own, hands each action to WindowInput (window_input.h); the
// native backend's sends the system's window messages to the real windows instead, so that a
// scripted operator's keys and clicks take the route a real one's take, window procedures and
// standard controls included.
#pragma once

#include "src/ui/geometry.h"
#include "src/ui/keys.h"

namespace pt::ui {

class Application;
class Button;
class Control;
class Form;
class MenuItem;
class WinControl;

class UserActions {
public:
    explicit UserActions(Application& app) : app_(&app) {}
    virtual ~UserActions() = default;
    UserActions(const UserActions&) = delete;
    UserActions& operator=(const UserActions&) = delete;

    // The focus moves into the control, as a click into it moves it.
    virtual void Focus(WinControl& control) const;
    // A character typed on the form: its focused control gets it.
    virtual void Type(Form& form, char ch) const;
    // Key down, the character it gives (with Alt the system character; none with Ctrl)
    // unless key down consumed the key, key up. While a menu loop runs, the key works the
    // menu instead (PopupMenu::LoopKey).
    virtual void PressKey(Form& form, Key key, ShiftState shift) const;
    virtual void AltChar(Form& form, char ch) const;
    // A left click at a client point of the window.
    virtual void Click(WinControl& window, Point client) const;
    // A push on a button (a dialog's answer).
    virtual void Press(Button& button) const;
    // While a menu loop runs, the choice ends the menu and the loop clicks the item.
    virtual void ChooseMenuItem(MenuItem& item) const;
    virtual void CloseBox(Form& form) const;
    // The user picks an existing item of a list, combo box, tab set, page control or radio
    // group; throws AutomationError for a control without items.
    virtual void Select(Control& control, int index) const;

protected:
    Application& App() const { return *app_; }

private:
    Application* app_;
};

}  // namespace pt::ui
