#include "src/ui/window_input.h"


#include "src/ui/application.h"
#include "src/ui/form.h"
#include "src/ui/popup_menu.h"

namespace pt::ui {
namespace {

// What the windowing system cannot see: the controls drawn on the window, topmost last.
Control& ControlAt(WinControl& window, Point client) {
    // Reverse iterators rather than std::views::reverse: clang 14 (the fuzz build) cannot use
    // libstdc++ 12's ranges.
    const auto& controls = window.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        Control* c = *it;
        if (dynamic_cast<WinControl*>(c) || !c->Visible() || !c->Enabled()) continue;
        const Rect r = c->BoundsRect();
        if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) return *c;
    }
    return window;
}

}  // namespace

WinControl* WindowInput::Window(std::uint32_t window) const {
    WinControl* w = app_->WindowByHandle(window);
    if (w) app_->InputArrived();
    return w;
}

Form* WindowInput::FormOf(std::uint32_t window) const {
    WinControl* w = Window(window);
    return w ? w->ParentForm() : nullptr;
}

bool WindowInput::KeyDown(std::uint32_t window, Key key, ShiftState shift) const {
    Form* form = FormOf(window);
    return form && form->KeyDown(key, shift);
}

bool WindowInput::KeyUp(std::uint32_t window, Key key, ShiftState shift) const {
    Form* form = FormOf(window);
    return form && form->KeyUp(key, shift);
}

bool WindowInput::Char(std::uint32_t window, char ch) const {
    Form* form = FormOf(window);
    return form && form->KeyPress(ch);
}

bool WindowInput::SysChar(std::uint32_t window, char ch) const {
    Form* form = FormOf(window);
    return form && form->SysChar(ch);
}

bool WindowInput::FocusMoved(std::uint32_t window) const {
    WinControl* w = Window(window);
    Form* form = w ? w->ParentForm() : nullptr;
    if (!form || w == form || !w->CanFocus()) return false;
    return form->SetFocusedControl(w);
}

bool WindowInput::Click(std::uint32_t window, Point client, MouseButton button) const {
    WinControl* w = Window(window);
    if (!w) return false;
    Control& target = ControlAt(*w, client);
    const Point at = &target == w ? client : Point{client.x - target.Left(), client.y - target.Top()};
    target.MouseClick(at, button);
    return true;
}

bool WindowInput::MenuCommand(MenuItem& item) const {
    if (!item.Menu() || !item.Visible() || !item.Enabled()) return false;
    app_->InputArrived();
    item.Menu()->CloseMenu();
    item.Click();
    return true;
}

bool WindowInput::CloseBox(std::uint32_t window) const {
    Form* form = dynamic_cast<Form*>(Window(window));
    if (!form) return false;
    form->Close();
    return true;
}

// A modal form is the active one while it is up, and its coming does not deactivate the
// form below it; only another form's activation changes the active form.
bool WindowInput::Activated(std::uint32_t window) const {
    Form* form = dynamic_cast<Form*>(Window(window));
    if (!form || !form->Visible()) return false;
    if (!form->Modal()) form->Activate();
    return true;
}

bool WindowInput::Moved(std::uint32_t window, Rect bounds) const {
    Form* form = dynamic_cast<Form*>(Window(window));
    if (!form) return false;
    form->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    return true;
}

}  // namespace pt::ui
