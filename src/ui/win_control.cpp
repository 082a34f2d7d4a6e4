/*
 * Gives a control a window handle and a place for children. The handle comes from the
 * application's backend, either in the constructor or at the first call of Handle, and is listed
 * with the application until the window is lost or the control destroyed. A change of size flows
 * from SetBounds through ApplyAnchors, which shifts unaligned children, to Realign, which lays out
 * the aligned ones. Tab order is kept in the parent's list, and focus in the form.
 */
#include "src/ui/win_control.h"

#include <algorithm>

#include "src/ui/application.h"
#include "src/ui/backend.h"
#include "src/ui/form.h"
#include "src/ui/ui_error.h"

namespace pt::ui {

const ClassInfo& WinControl::StaticClass() {
    static const auto info =
        ClassBuilder<WinControl>("WinControl", &Control::StaticClass())
            .Boolean("TabStop", &WinControl::TabStop, &WinControl::SetTabStop)
            .Integer("TabOrder", &WinControl::TabOrder, &WinControl::SetTabOrder)
            .Build();
    return *info;
}

WinControl::WinControl(Component* owner) : Control(owner) { AssignHandleAtConstruction(); }

// While the constructor runs, dynamic_cast sees no class derived from WinControl. A backend that
// picks the window by the control's type therefore has to make it on demand, once the object is
// complete.
void WinControl::AssignHandleAtConstruction() {
    if (App() && !App()->GetBackend().MakesWindowsOnDemand()) AssignHandle();
}

void WinControl::AssignHandle() {
    // The backend may ask for the handle while it makes the window (its parent's, say).
    if (handle_ != 0 || !App() || makingWindow_) return;
    // Set for as long as MakeWindow runs: a call of Handle from inside it answers 0 instead of
    // making a second window. Done clears the flag even when an exception leaves this method, so a
    // later try is possible.
    makingWindow_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{makingWindow_};
    const std::uint32_t made = App()->GetBackend().MakeWindow(*this);
    App()->AddWindow(made, this);
    handle_ = made;
}

// For a window that is gone while the control lives on. With the handle back at 0, a backend that
// works on demand makes a new window at the next call of Handle.
void WinControl::WindowLost() {
    if (handle_ != 0 && App()) App()->RemoveWindow(handle_);
    handle_ = 0;
}

// Const to its callers, though the first call may make the window. The answer is 0 without an
// application.
std::uint32_t WinControl::Handle() const {
    if (handle_ == 0 && App() && App()->GetBackend().MakesWindowsOnDemand())
        const_cast<WinControl*>(this)->AssignHandle();
    return handle_;
}

WinControl::~WinControl() {
    // Comes first, while the handle, the children and the parent are all still in place.
    Changed(WindowChange::Destroyed);
    if (handle_ != 0 && App()) App()->RemoveWindow(handle_);
    // Children stay with their owner; they only lose this parent.
    for (Control* c : controls_) c->parent_ = nullptr;
    // The loop above writes parent_ directly, so the list does not change while it is walked; it
    // is emptied only afterwards.
    controls_.clear();
    tabList_.clear();
    if (Parent()) SetParent(nullptr);
}

std::vector<WinControl*> WinControl::TabOrderList() const { return tabList_; }

int WinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void WinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    std::erase(list, this);
    // The control is already out of the list, so the limit is the number of the others. In A, B,
    // C, moving A to 5 clamps to 2 and gives B, C, A.
    const int pos = std::clamp(order, 0, int(list.size()));
    list.insert(list.begin() + pos, this);
}

// Each control from this one up to the form must be visible and enabled. The form itself is only
// asked whether it is enabled.
bool WinControl::CanFocus() const {
    const Form* form = ParentForm();
    if (!form || !form->Enabled()) return false;
    for (const Control* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool WinControl::Focused() const {
    const Form* form = ParentForm();
    return form && form->ActiveControl() == this;
}

void WinControl::SetFocus() {
    Form* form = ParentForm();
    if (!form) throw UiError("cannot focus '" + Name() + "': it is not on a form");
    form->SetActiveControl(this);
}

void WinControl::SetWindowRegion(std::vector<Rect> rects) {
    region_ = std::move(rects);
    Changed(WindowChange::Region);
}

void WinControl::SetBorderStyle(BorderStyle style) {
    const Size before = ClientSize();
    borderStyle_ = style;
    // A new border alters the client area but not the outer bounds. Only aligned children are laid
    // out again; anchors are not applied.
    if (ClientSize() != before) Realign();
}

void WinControl::SetFlat(bool value) {
    const Size before = ClientSize();
    flat_ = value;
    if (ClientSize() != before) Realign();
}

Insets WinControl::FrameInsets() const {
    if (borderStyle_ == BorderStyle::None) return {};
    const SystemMetrics metrics = App() ? App()->GetBackend().Metrics() : SystemMetrics{};
    const int t = flat_ ? metrics.border : metrics.edge;
    return {t, t, t, t};
}

Size WinControl::ClientSize() const {
    const Insets f = FrameInsets();
    // Never negative: a width of 3 with insets of 2 on each side gives 0.
    return {std::max(0, Width() - f.left - f.right), std::max(0, Height() - f.top - f.bottom)};
}

Point WinControl::ClientOrigin() const {
    const Rect screen = ScreenBounds();
    const Insets f = FrameInsets();
    return {screen.left + f.left, screen.top + f.top};
}

void WinControl::SetBounds(int left, int top, int width, int height) {
    // Read before the bounds change, because ApplyAnchors needs the difference between the old and
    // new client size. A mere move leaves the size equal and ends early.
    const Size before = ClientSize();
    Control::SetBounds(left, top, width, height);
    const Size after = ClientSize();
    if (after == before) return;
    const Form* form = ParentForm();
    // While the form is loading, children keep the positions they have instead of being shifted by
    // their anchors.
    if (!form || !form->Loading()) ApplyAnchors(before, after);
    Realign();
}

// Say the client grows by 30 and a child spans 10 to 50. Anchored left it stays, right it moves to
// 40 to 80, on both sides it stretches to 10 to 80, and on neither it moves by half to 25 to 65.
// Top and bottom work the same way.
void WinControl::ApplyAnchors(Size oldClient, Size newClient) {
    const int dx = newClient.width - oldClient.width;
    const int dy = newClient.height - oldClient.height;
    // Walks a copy, so the loop stays valid if resizing a child changes controls_.
    for (Control* c : std::vector<Control*>(controls_)) {
        if (c->GetAlign() != Align::None) continue;
        Rect r = c->BoundsRect();
        const unsigned a = c->Anchors();
        if (a & kAnchorRight) {
            if (a & kAnchorLeft) r.right += dx;
            else r = r.Offset(dx, 0);
        } else if (!(a & kAnchorLeft)) {
            r = r.Offset(dx / 2, 0);
        }
        if (a & kAnchorBottom) {
            if (a & kAnchorTop) r.bottom += dy;
            else r = r.Offset(0, dy);
        } else if (!(a & kAnchorTop)) {
            r = r.Offset(0, dy / 2);
        }
        c->SetBoundsRect(r);
    }
}

// A call made during a layout pass is dropped, not queued, which stops children's size changes
// from starting the pass again. The flag is cleared on an exception too, or no later call would
// align anything.
void WinControl::Realign() {
    if (alignDisabled_ > 0 || aligning_) return;
    aligning_ = true;
    try {
        AlignControls();
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

// Counted: only the call that brings the count to zero aligns, and an extra call does nothing.
void WinControl::EnableAlign() {
    if (alignDisabled_ > 0 && --alignDisabled_ == 0) Realign();
}

// Aligned children take their share of AlignRect in the order Top, Bottom, Left, Right,
// Client, and within one kind in the order they were put on this control.
void WinControl::AlignControls() {
    // The space still free. From 200 by 100, a Top child 20 high takes the full width, a Left
    // child 50 wide then gets 80 of height, and a Client child fills the remaining 150 by 80.
    Rect r = AlignRect();
    for (Align kind : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (Control* c : std::vector<Control*>(controls_)) {
            if (c->GetAlign() != kind || !c->Visible()) continue;
            const int w = c->Width();
            const int h = c->Height();
            switch (kind) {
                case Align::Top:
                    c->SetBounds(r.left, r.top, r.Width(), h);
                    // A child taller than the space left keeps its height, but the free area stops
                    // at empty and does not turn inside out.
                    r.top = std::min(r.bottom, r.top + h);
                    break;
                case Align::Bottom:
                    c->SetBounds(r.left, r.bottom - h, r.Width(), h);
                    r.bottom = std::max(r.top, r.bottom - h);
                    break;
                case Align::Left:
                    c->SetBounds(r.left, r.top, w, r.Height());
                    r.left = std::min(r.right, r.left + w);
                    break;
                case Align::Right:
                    c->SetBounds(r.right - w, r.top, w, r.Height());
                    r.right = std::max(r.left, r.right - w);
                    break;
                default:
                    // Takes nothing away from r, so several Client children all get the same
                    // rectangle.
                    c->SetBounds(r.left, r.top, r.Width(), r.Height());
                    break;
            }
        }
    }
}

void WinControl::ChangeScale(int m, int d) {
    Control::ChangeScale(m, d);
    for (Control* c : std::vector<Control*>(controls_)) c->ChangeScale(m, d);
}

bool WinControl::WantsKey(Key, ShiftState) const { return false; }
bool WinControl::HandleKey(Key, ShiftState) { return false; }
bool WinControl::HandleChar(char) { return false; }

void WinControl::DoEnter() {
    if (OnEnter) OnEnter(*this);
}

void WinControl::DoExit() {
    if (OnExit) OnExit(*this);
}

// Only children that follow their parent's font are given it; the others keep their own.
// SetColorOfChildren does the same for the colour.
void WinControl::FontChanged() {
    for (Control* c : controls_)
        if (c->ParentFont()) c->SetParentFontFrom(GetFont());
}

void WinControl::SetColorOfChildren() {
    for (Control* c : controls_)
        if (c->ParentColor()) c->SetParentColorFrom(GetColor());
}

}  // namespace pt::ui
