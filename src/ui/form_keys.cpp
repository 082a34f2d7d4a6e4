// Key routing of a form; the order is described in form.h.
#include "src/ui/accelerator.h"
#include "src/ui/button.h"
#include "src/ui/form.h"
#include "src/ui/label.h"
#include "src/ui/popup_menu.h"

namespace pt::ui {
namespace {

// The control whose own events get the keys: the active control, else the form itself.
WinControl& EventTarget(Form& form, WinControl* active) { return active ? *active : form; }

// Searches depth first in Controls() order and stops at the first control that reacts. A hidden or
// disabled container is skipped together with everything inside it.
bool AcceleratorIn(WinControl& parent, char ch) {
    for (Control* c : parent.Controls()) {
        if (!c->Visible() || !c->Enabled()) continue;
        if (auto* label = dynamic_cast<Label*>(c)) {
            WinControl* target = label->FocusControl();
            // A matching label whose target is missing or cannot take focus does not end the
            // search, so a later control with the same character still gets its turn.
            if (label->ShowAccelChar() && HasAccelerator(label->Caption(), ch) && target && target->CanFocus()) {
                target->ParentForm()->SetFocusedControl(target);
                return true;
            }
        } else if (dynamic_cast<Button*>(c) || dynamic_cast<RadioButton*>(c)) {
            if (HasAccelerator(c->Caption(), ch)) {
                // The Click handler may change the control list being walked, so the loop is left
                // at once afterwards.
                c->Click();
                return true;
            }
        } else if (auto* w = dynamic_cast<WinControl*>(c)) {
            if (AcceleratorIn(*w, ch)) return true;
        }
    }
    return false;
}

}  // namespace

bool Form::KeyDown(Key key, ShiftState shift) {
    if (keyPreview_ && OnKeyDown) {
        OnKeyDown(*this, key, shift);
        if (key == 0) return true;
    }
    // Looked up after the form's preview handler, because that handler may have moved the focus.
    WinControl& target = EventTarget(*this, FocusTarget());
    // With preview on and no active control the target is the form itself, whose handler has
    // already run above; the second test keeps it from running twice for one key.
    if (target.OnKeyDown && (&target != this || !keyPreview_)) {
        target.OnKeyDown(target, key, shift);
        if (key == 0) return true;
    }
    if (IsShortCut(key, shift)) return true;
    if (DialogKey(key, shift)) return true;
    // Asked again, since the handlers and dialog keys before this point may have changed the
    // focus.
    WinControl* active = FocusTarget();
    return active && active->HandleKey(key, shift);
}

// A release goes to the event handlers alone: shortcuts, dialog keys and HandleKey act on the
// press.
bool Form::KeyUp(Key key, ShiftState shift) {
    if (keyPreview_ && OnKeyUp) {
        OnKeyUp(*this, key, shift);
        if (key == 0) return true;
    }
    WinControl& target = EventTarget(*this, FocusTarget());
    if (target.OnKeyUp && (&target != this || !keyPreview_)) {
        target.OnKeyUp(target, key, shift);
        if (key == 0) return true;
    }
    return false;
}

bool Form::KeyPress(char ch) {
    if (keyPreview_ && OnKeyPress) {
        OnKeyPress(*this, ch);
        if (ch == 0) return true;
    }
    // As in KeyDown, a preview handler can drop the character by setting it to 0 or replace it for
    // the steps that follow.
    WinControl& target = EventTarget(*this, FocusTarget());
    if (target.OnKeyPress && (&target != this || !keyPreview_)) {
        target.OnKeyPress(target, ch);
        if (ch == 0) return true;
    }
    WinControl* active = FocusTarget();
    return active && active->HandleChar(ch);
}

bool Form::SysChar(char ch) { return HandleSysChar(ch); }

bool Form::HandleSysChar(char ch) { return AcceleratorIn(*this, ch); }

bool Form::IsShortCut(Key key, ShiftState shift) {
    // Ctrl+Shift+S, for example, is 0x53 + 0x4000 + 0x2000 = 0x6053.
    const ShortCut shortCut = MakeShortCut(key, shift);
    // The nearest popup menu wins: the walk starts at the focused control and goes outwards
    // through its parents.
    for (Control* c = FocusTarget(); c; c = c->Parent())
        if (PopupMenu* menu = c->GetPopupMenu(); menu && menu->IsShortCut(shortCut)) return true;
    if (!FocusTarget())
        if (PopupMenu* menu = GetPopupMenu(); menu && menu->IsShortCut(shortCut)) return true;
    bool handled = false;
    if (OnShortCut) OnShortCut(*this, key, shift, handled);
    return handled;
}

bool Form::DialogKey(Key key, ShiftState shift) {
    // Ctrl+Tab or Alt+Enter therefore never moves the focus or presses a button here.
    if (shift & (kAltKey | kCtrlKey)) return false;
    WinControl* active = FocusTarget();
    if (active && active->WantsKey(key, shift)) return false;
    switch (key) {
        case keys::kTab:
            SelectNext(active, (shift & kShiftKey) == 0, true);
            return true;
        case keys::kReturn:
            // A focused button takes Enter ahead of the form's default button.
            if (auto* focused = dynamic_cast<Button*>(active)) {
                focused->Click();
                return true;
            }
            if (Button* b = DefaultButton()) {
                b->Click();
                return true;
            }
            return false;
        case keys::kEscape:
            if (Button* b = CancelButton()) {
                b->Click();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace pt::ui
