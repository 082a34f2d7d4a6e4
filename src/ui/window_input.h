// WindowInput: where what the user does enters the framework. A native backend's window
// procedures call these entries with the handle of the window the message came to
// (Backend::MakeWindow gave it); Automation (automation.h) does the same for tests and the
// workbench, so a key pressed on a real window and a key pressed by a scenario take one
// route: key preview, the control's events, popup-menu shortcuts, dialog keys, accelerators
// (form.h describes it).
//
// A handle that names no living window of the application (a message that arrived after
// its window went) is ignored: the entry returns false. Entries pass on what the form's
// handlers throw; a window procedure catches it, as nothing may leave one. Every entry counts
// as input for the loops' idle limit (application.h).
//
// Keys come as the windowing system splits them: KeyDown, then the character it gives
// (Char, or SysChar with Alt held) unless KeyDown consumed the key, then KeyUp. A native
// backend drops the character message that follows a consumed KeyDown.
#pragma once

#include <cstdint>

#include "src/ui/geometry.h"
#include "src/ui/keys.h"

namespace pt::ui {

class Application;
class Control;
class Form;
class MenuItem;
class WinControl;
enum class MouseButton;

class WindowInput {
public:
    explicit WindowInput(Application& app) : app_(&app) {}

    // Keys and characters for the window with the keyboard focus (a control, or a form
    // without a focused control), through its form's route. True when the key or
    // character was consumed.
    bool KeyDown(std::uint32_t window, Key key, ShiftState shift) const;
    bool KeyUp(std::uint32_t window, Key key, ShiftState shift) const;
    bool Char(std::uint32_t window, char ch) const;
    // Alt + character (Windows-1251): the form's accelerators.
    bool SysChar(std::uint32_t window, char ch) const;

    // The focus moved to the window (a click, the windowing system's own Tab); false when
    // it cannot take the focus and the framework's focus stays where it was.
    bool FocusMoved(std::uint32_t window) const;
    // A click at a client point of the window; it goes to the topmost visible, enabled
    // control without a window of its own under the point (a label, an image), else to the
    // window itself.
    bool Click(std::uint32_t window, Point client, MouseButton button) const;
    // A menu item chosen from its open popup menu; false when it is in no menu, hidden or
    // disabled.
    bool MenuCommand(MenuItem& item) const;
    // The close box of a form's window.
    bool CloseBox(std::uint32_t window) const;
    // The form's window became the active window (the user clicked it, switched to it).
    bool Activated(std::uint32_t window) const;
    // The user moved or sized the form's window; `bounds` in screen coordinates.
    bool Moved(std::uint32_t window, Rect bounds) const;

private:
    WinControl* Window(std::uint32_t window) const;
    Form* FormOf(std::uint32_t window) const;

    Application* app_;
};

}  // namespace pt::ui
