// Automation: what a test or a host emulator does with the forms as a user would, and
// what it can read back. The backend's UserActions (user_actions.h) deliver the actions:
// the headless backend's straight through WindowInput (window_input.h), the entries a native
// backend feeds real input into; the native backend's as window messages to the real
// windows. Actions go to the application's active form (the modal form on top, else the
// active one) unless a control is named "FormName.ControlName". Each action checks what a
// user could do (the control exists, shows, is enabled) and throws AutomationError otherwise.
//
// Queued() gives the same actions posted for the next modal loop instead (the application's
// modal queue): the dialog, pick list or popup menu that the code under test is about to open
// runs them in order, and nothing else does (answering a dialog before the command that opens
// it, for instance).
//
// While a popup menu runs as a loop (Application::MenuInLoop), keys go to the menu and only
// its own items can be chosen; focusing, typing, clicking, picking and closing are refused,
// as the menu holds the mouse and keyboard until it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/color.h"
#include "src/ui/font.h"
#include "src/ui/geometry.h"
#include "src/ui/keys.h"

namespace pt::ui {

class Application;
class Component;
class Control;
class Form;
class UserActions;

struct ControlState {
    std::string name;
    std::string className;
    std::string caption;  // the window text as stored (accelerator marks kept)
    std::string text;     // Text of edits and combo boxes; the caption elsewhere
    std::vector<std::string> items;  // Items, Lines, Tabs, pages' captions, Columns, Panels
    std::vector<bool> itemChecked;   // check-list marks
    bool checked = false;            // radio buttons, menu items
    int selected = -1;               // ItemIndex, TabIndex, active page
    bool visible = false;            // its own flag
    bool showing = false;            // visible with all its parents on a shown form
    bool enabled = false;            // its own flag
    bool effectivelyEnabled = false; // enabled with all its parents
    bool focused = false;
    bool modified = false;
    bool droppedDown = false;
    Rect bounds;  // screen coordinates
    Color color = 0;
    Font font;
    int shortCut = 0;  // menu items
};

class Automation {
public:
    explicit Automation(Application& app) : app_(&app) {}

    // The same operations, queued for a loop to run.
    Automation Queued() const;

    Form& ActiveForm() const;

    // Gives `control` the focus as a click into it would.
    void Focus(std::string_view control) const;
    // Characters (Windows-1251) typed into the focused control, one KeyPress each.
    void Type(std::string_view text) const;
    // KeyDown, the character it gives (KeyPress, or the system character with Alt) unless
    // KeyDown consumed it, then KeyUp.
    void PressKey(Key key, ShiftState shift = 0) const;
    // Alt + a character (Windows-1251), for accelerators of any letter.
    void AltChar(char ch) const;
    // Clicks a visible, enabled menu item of the form's popup menus; closes its menu.
    void ChooseMenuItem(std::string_view item) const;
    // Clicks a button of the modal form on top.
    void AnswerModal(std::string_view button) const;
    // The close box of the active form.
    void CloseForm() const;
    // Mouse click in the middle of the control, or at a client point.
    void Click(std::string_view control) const;
    void ClickAt(std::string_view control, Point client) const;
    // The user picks item `index` of a list, combo box, tab set, page control or radio group.
    void Select(std::string_view control, int index) const;
    // A window message to the form (the active one, or the one named).
    std::intptr_t SendMessage(std::uint32_t msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0,
                              std::string_view form = {}) const;

    // What a user sees of a component of the active form ("" for the form itself), or of
    // "FormName.ControlName".
    ControlState State(std::string_view control = {}) const;

private:
    void Do(std::string description, std::function<void()> action) const;
    std::unique_ptr<UserActions> Actions() const;
    void ClickAtPoint(Control& c, Point client) const;
    Component& Find(std::string_view path) const;
    template <class T>
    T& FindAs(std::string_view path, const char* what) const;

    Application* app_;
    bool queued_ = false;
};

}  // namespace pt::ui
