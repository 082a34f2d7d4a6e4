// The active control and the tab order over the whole form.
#include <algorithm>

#include "src/ui/backend.h"
#include "src/ui/form.h"
#include "src/ui/ui_error.h"

namespace pt::ui {
namespace {

// A control counts as inside itself, so Defocus covers both the active control and its containers.
bool Inside(const Control& ancestor, const Control* c) {
    for (; c; c = c->Parent())
        if (c == &ancestor) return true;
    return false;
}

// Every WinControl of the form, each followed by its own children, in tab order.
void CollectTabOrder(const WinControl& parent, std::vector<WinControl*>& out) {
    for (WinControl* c : parent.TabOrderList()) {
        out.push_back(c);
        CollectTabOrder(*c, out);
    }
}

}  // namespace

bool Form::CanTakeFocus(const WinControl* control) const {
    return control && control != this && control->ParentForm() == this && control->CanFocus();
}

// activeControl_ may name a control that is hidden or disabled just now, for instance one set by a
// layout; such a control yields nullptr.
WinControl* Form::FocusTarget() const { return CanTakeFocus(activeControl_) ? activeControl_ : nullptr; }

void Form::SetActiveControl(WinControl* control) {
    // Passing nullptr skips both checks and clears the focus.
    if (control && control->ParentForm() != this)
        throw UiError("control '" + control->Name() + "' is not on form '" + Name() + "'");
    if (control && !control->CanFocus())
        throw UiError("cannot focus '" + control->Name() + "': it is hidden or disabled");
    SetFocusedControl(control);
}

bool Form::SetFocusedControl(WinControl* control) {
    if (control == activeControl_) return true;
    WinControl* old = activeControl_;
    // The new control is recorded before the old one's DoExit, so exit handlers already see it as
    // active. No check for focusability is made here; SetActiveControl does that.
    activeControl_ = control;
    if (Backend* b = GetBackend(); b && control) b->WindowChanged(*control, WindowChange::Focused);
    if (old) old->DoExit();
    // An exit handler may have moved the focus elsewhere; the control that lost out then gets no
    // DoEnter.
    if (control && activeControl_ == control) control->DoEnter();
    return true;
}

void Form::Defocus(Control& c, bool quiet) {
    if (!activeControl_ || !Inside(c, activeControl_)) return;
    if (quiet) activeControl_ = nullptr;
    else SetFocusedControl(nullptr);
}

WinControl* Form::FindNextControl(WinControl* current, bool forward, bool checkTabStop, bool checkParent) const {
    std::vector<WinControl*> list;
    CollectTabOrder(*this, list);
    const int count = int(list.size());
    if (count == 0) return nullptr;
    int start = int(std::find(list.begin(), list.end(), current) - list.begin());
    // With current null or not in the list, start is set so that the first step lands on the end
    // wanted: of 5 controls, forward goes from 4 to 0 and backward from 0 to 4.
    if (start == count) start = forward ? count - 1 : 0;
    int i = start;
    do {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        WinControl* c = list[std::size_t(i)];
        if (c == current || !c->CanFocus()) continue;
        if (checkTabStop && !c->TabStop()) continue;
        if (checkParent && current && c->Parent() != current->Parent()) continue;
        return c;
    } while (i != start);
    return nullptr;
}

void Form::SelectNext(WinControl* current, bool forward, bool checkTabStop) {
    WinControl* next = FindNextControl(current, forward, checkTabStop, false);
    if (next && next != current) SetFocusedControl(next);
}

void Form::SelectFirst() {
    if (WinControl* first = FindNextControl(nullptr, true, true, false)) SetFocusedControl(first);
}

}  // namespace pt::ui
