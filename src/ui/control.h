// Control: a component with a place on the screen. Its bounds are in its parent's client
// coordinates; Align and Anchors decide how it follows its parent's size; colour and font
// may follow the parent's (ParentColor, ParentFont). Controls that are not WinControls
// (labels, images, shapes) draw on their parent and never take the focus.
#pragma once

#include <functional>
#include <string>

#include "src/ui/color.h"
#include "src/ui/component.h"
#include "src/ui/font.h"
#include "src/ui/geometry.h"
#include "src/ui/keys.h"

namespace pt::ui {

class Backend;
class Form;
class PopupMenu;
class WinControl;
enum class WindowChange;

enum class Align { None, Top, Bottom, Left, Right, Client };

enum Anchor : unsigned {
    kAnchorLeft = 1,
    kAnchorTop = 2,
    kAnchorRight = 4,
    kAnchorBottom = 8,
};

enum class MouseButton { Left, Right, Middle };

class Control : public Component {
public:
    explicit Control(Component* owner);
    ~Control() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    WinControl* Parent() const { return parent_; }
    // Moves the control into `parent`'s children (last in order); nullptr takes it out.
    void SetParent(WinControl* parent);
    // The form the control stands on (the form itself for a form); nullptr when none.
    Form* ParentForm() const;

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    Rect BoundsRect() const { return bounds_; }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    void SetBoundsRect(const Rect& r) { SetBounds(r.left, r.top, r.Width(), r.Height()); }
    virtual void SetBounds(int left, int top, int width, int height);

    // Client area: (0, 0) to the client size, the size less the window frame.
    virtual Size ClientSize() const { return {Width(), Height()}; }
    Rect ClientRect() const { return {0, 0, ClientSize().width, ClientSize().height}; }
    // Screen position of the client point (0, 0).
    virtual Point ClientOrigin() const;
    Point ClientToScreen(Point p) const;
    Point ScreenToClient(Point p) const;
    // The window rectangle in screen coordinates.
    Rect ScreenBounds() const;

    Align GetAlign() const { return align_; }
    void SetAlign(Align align);
    unsigned Anchors() const { return anchors_; }
    void SetAnchors(unsigned anchors) { anchors_ = anchors; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // Visible, and every parent up to the form too, and the form shown.
    bool Showing() const;

    Color GetColor() const { return color_; }
    void SetColor(Color color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // The window text: Caption of labels, buttons, panels and forms, Text of edits.
    virtual std::string Text() const { return text_; }
    virtual void SetText(std::string text);
    std::string Caption() const { return Text(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }

    PopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }

    // Scales bounds and (unless it follows its parent) the font by m/d.
    virtual void ChangeScale(int m, int d);

    // A mouse click as the user gives it: OnMouseDown, the control's own reaction, OnClick.
    virtual void MouseClick(Point clientPoint, MouseButton button = MouseButton::Left);
    // The click reaction: fires OnClick.
    virtual void Click();

    std::function<void(Control&)> OnClick;
    std::function<void(Control&, MouseButton, ShiftState, Point)> OnMouseDown;

protected:
    Backend* GetBackend() const;
    void Changed(WindowChange change);
    // Hooks for subclasses.
    virtual void FontChanged() {}
    virtual void TextChanged() {}
    // The user's mouse press, before OnMouseDown (lists select the item under it).
    virtual void MousePress(Point) {}
    void Notification(Component& removed) override;
    void SetParentFontFrom(const Font& font);
    void SetParentColorFrom(Color color);

    Rect bounds_;
    std::string text_;
    bool visible_ = true;

private:
    friend class WinControl;

    WinControl* parent_ = nullptr;
    Align align_ = Align::None;
    unsigned anchors_ = kAnchorLeft | kAnchorTop;
    bool enabled_ = true;
    Color color_ = colors::kButtonFace;
    bool parentColor_ = false;
    Font font_;
    bool parentFont_ = true;
    PopupMenu* popupMenu_ = nullptr;
};

}  // namespace pt::ui
