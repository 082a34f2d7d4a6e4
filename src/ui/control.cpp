/*
 * Implements placement, parent links, inherited colour and font, and clicks for everything
 * visible. Setters store the new value first, then report it to the backend where it needs to
 * know, and ask the parent to realign where the layout may shift. Moving, hiding or disabling a
 * control also makes its form drop the focus from it. Colour and font flow down from parent to
 * child as long as the child's ParentColor or ParentFont flag is set.
 */
#include "src/ui/control.h"

#include <algorithm>

#include "src/platform/screen.h"
#include "src/ui/application.h"
#include "src/ui/form.h"
#include "src/ui/popup_menu.h"
#include "src/ui/win_control.h"

namespace pt::ui {

const ClassInfo& Control::StaticClass() {
    static const auto info =
        ClassBuilder<Control>("Control", &Component::StaticClass())
            .Integer("Left", &Control::Left, &Control::SetLeft)
            .Integer("Top", &Control::Top, &Control::SetTop)
            .Integer("Width", &Control::Width, &Control::SetWidth)
            .Integer("Height", &Control::Height, &Control::SetHeight)
            .Enumeration("Align", {"None", "Top", "Bottom", "Left", "Right", "Client"}, &Control::GetAlign,
                         [](Control& c, int v) { c.SetAlign(static_cast<Align>(v)); })
            .Set("Anchors", {"Left", "Top", "Right", "Bottom"}, &Control::Anchors, &Control::SetAnchors)
            .Boolean("Visible", &Control::Visible, &Control::SetVisible)
            .Boolean("Enabled", &Control::Enabled, &Control::SetEnabled)
            .Colour("Color", &Control::GetColor, &Control::SetColor)
            .Boolean("ParentColor", &Control::ParentColor, &Control::SetParentColor)
            .FontProperty("Font", &Control::GetFont, &Control::SetFont)
            .Boolean("ParentFont", &Control::ParentFont, &Control::SetParentFont)
            .Reference("PopupMenu", &Control::GetPopupMenu,
                       [](Control& c, Component* m) { c.SetPopupMenu(RequireKind<PopupMenu>(m, "PopupMenu")); })
            .Build();
    return *info;
}

Control::Control(Component* owner) : Component(owner) {
    font_.pixelsPerInch = platform::GetScreenMetrics().dpi;
}

// A WinControl leaves its parent in its own destructor, while it is still one.
Control::~Control() {
    if (parent_) SetParent(nullptr);
}

void Control::SetParent(WinControl* parent) {
    // Stops a repeated call from moving the control to the end of the child and tab order.
    if (parent == parent_) return;
    if (parent_) {
        WinControl* old = parent_;
        std::erase(old->controls_, this);
        if (auto* self = dynamic_cast<WinControl*>(this)) std::erase(old->tabList_, self);
        parent_ = nullptr;
        // The form is sought from the old parent because this control's own link is already cut.
        if (Form* f = old->ParentForm()) f->Defocus(*this, true);
        old->Realign();
    }
    if (parent) {
        parent_ = parent;
        parent->controls_.push_back(this);
        // Only a WinControl has a place in the tab order, and a newcomer goes last.
        if (auto* self = dynamic_cast<WinControl*>(this)) parent->tabList_.push_back(self);
        // The From variants copy the value without clearing the flag, so the control goes on
        // following its new parent.
        if (parentFont_) SetParentFontFrom(parent->GetFont());
        if (parentColor_) SetParentColorFrom(parent->GetColor());
        Changed(WindowChange::Parent);
        parent->Realign();
    }
}

// Climbs to the topmost control, which may be this one, and gives nullptr when that is not a Form.
Form* Control::ParentForm() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<Form*>(const_cast<Control*>(c));
}

void Control::SetBounds(int left, int top, int width, int height) {
    // Negative sizes become 0, so a width of -10 is stored as 0.
    const Rect r = MakeRect(left, top, std::max(width, 0), std::max(height, 0));
    if (r == bounds_) return;
    bounds_ = r;
    Changed(WindowChange::Bounds);
    // Only an aligned control affects the parent's layout; one with Align::None moves freely.
    if (parent_ && align_ != Align::None) parent_->Realign();
}

Point Control::ClientOrigin() const {
    if (!parent_) return {bounds_.left, bounds_.top};
    // The parent's ClientToScreen asks for its own origin in turn, so the sum runs up to the top.
    // A parent with its client origin at (100, 50) puts a child at (10, 20) at (110, 70).
    return parent_->ClientToScreen({bounds_.left, bounds_.top});
}

Point Control::ClientToScreen(Point p) const {
    const Point o = ClientOrigin();
    return {p.x + o.x, p.y + o.y};
}

Point Control::ScreenToClient(Point p) const {
    const Point o = ClientOrigin();
    return {p.x - o.x, p.y - o.y};
}

Rect Control::ScreenBounds() const {
    // Starts from the parent's client area rather than from ClientOrigin(), which a subclass may
    // override to lie inside its frame, while this is the outer window rectangle.
    const Point o = parent_ ? parent_->ClientToScreen({bounds_.left, bounds_.top}) : Point{bounds_.left, bounds_.top};
    return MakeRect(o.x, o.y, Width(), Height());
}

void Control::SetAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->Realign();
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed(visible ? WindowChange::Shown : WindowChange::Hidden);
    // A form is its own ParentForm, so the f != this test keeps a form being hidden from
    // defocusing itself.
    if (!visible)
        if (Form* f = ParentForm(); f && f != this) f->Defocus(*this, false);
    if (parent_) parent_->Realign();
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed(WindowChange::Enabled);
    if (!enabled)
        if (Form* f = ParentForm(); f && f != this) f->Defocus(*this, false);
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    // Visible flags alone are not enough: a tree without a form at its top is not showing.
    return ParentForm() != nullptr;
}

void Control::SetColor(Color color) {
    // A colour set directly ends the following of the parent; SetParentColor(true) resumes it.
    parentColor_ = false;
    color_ = color;
    if (auto* w = dynamic_cast<WinControl*>(this)) w->SetColorOfChildren();
}

void Control::SetParentColor(bool value) {
    parentColor_ = value;
    // Switching on takes the parent's colour at once; switching off leaves the present colour in
    // place.
    if (value && parent_) SetParentColorFrom(parent_->GetColor());
}

void Control::SetParentColorFrom(Color color) {
    color_ = color;
    if (auto* w = dynamic_cast<WinControl*>(this)) w->SetColorOfChildren();
}

void Control::SetFont(const Font& font) {
    parentFont_ = false;
    font_ = font;
    FontChanged();
}

void Control::SetParentFont(bool value) {
    parentFont_ = value;
    if (value && parent_) SetParentFontFrom(parent_->GetFont());
}

// Unlike SetFont this leaves parentFont_ alone, so the next change of the parent's font still
// arrives.
void Control::SetParentFontFrom(const Font& font) {
    font_ = font;
    FontChanged();
}

void Control::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed(WindowChange::Text);
    TextChanged();
}

void Control::ChangeScale(int m, int d) {
    const int x = MulDiv(Left(), m, d);
    const int y = MulDiv(Top(), m, d);
    // The right edge is scaled and the size derived from it, instead of scaling the width. Two
    // neighbours that share an edge scale the same number and so still meet, with no gap or
    // overlap from rounding.
    const int w = MulDiv(Left() + Width(), m, d) - x;
    const int h = MulDiv(Top() + Height(), m, d) - y;
    // Written directly rather than through SetBounds, so scaling a control does not make its
    // parent realign.
    bounds_ = MakeRect(x, y, w, h);
    // A font that follows the parent is left alone here, since its size comes from the parent's
    // font.
    if (!parentFont_) {
        font_.height = MulDiv(font_.height, m, d);
        FontChanged();
    }
    Changed(WindowChange::Bounds);
}

void Control::MouseClick(Point clientPoint, MouseButton button) {
    // Focus moves before the handlers run, so they see the clicked control focused. CanFocus()
    // must hold only for a control on a form, as ParentForm() is used without a test.
    if (auto* w = dynamic_cast<WinControl*>(this); w && w->TakesFocusOnClick() && w->CanFocus())
        w->ParentForm()->SetFocusedControl(w);
    MousePress(clientPoint);
    if (OnMouseDown) OnMouseDown(*this, button, button == MouseButton::Left ? kLeftButton : kRightButton, clientPoint);
    // Other buttons end with OnMouseDown and never reach OnClick.
    if (button == MouseButton::Left) Click();
}

void Control::Click() {
    if (OnClick) OnClick(*this);
}

Backend* Control::GetBackend() const { return App() ? &App()->GetBackend() : nullptr; }

void Control::Changed(WindowChange change) {
    // Without an application there is no backend, and the change is stored without being reported.
    if (Backend* b = GetBackend()) b->WindowChanged(*this, change);
}

void Control::Notification(Component& removed) {
    // The menu is referenced, not owned, so the pointer is dropped when the menu is freed. Only
    // addresses are compared, since the removed object is already being destroyed.
    if (popupMenu_ == &removed) popupMenu_ = nullptr;
    Component::Notification(removed);
}

}  // namespace pt::ui
