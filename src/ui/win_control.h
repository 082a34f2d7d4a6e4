// WinControl: a control with a window of its own. It holds child controls (aligned and
// anchored inside its client area), can take the focus, has a place in its parent's tab
// order, and gets the keys while it is the form's active control.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "src/ui/control.h"

namespace pt::ui {

enum class BorderStyle { None, Single };

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class WinControl : public Control {
public:
    explicit WinControl(Component* owner);
    ~WinControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // Children in order of insertion.
    const std::vector<Control*>& Controls() const { return controls_; }
    // Child WinControls in tab order.
    std::vector<WinControl*> TabOrderList() const;

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    // Position among the parent's WinControls; setting moves the control there.
    int TabOrder() const;
    void SetTabOrder(int order);

    // Visible and enabled, and so every parent up to the form.
    bool CanFocus() const;
    bool Focused() const;
    // Makes the control the active control of its form; throws UiError when it cannot be.
    void SetFocus();

    // The window handle the backend gave (Backend::MakeWindow), 0 outside an application.
    // With a backend that makes windows on demand, the first call makes the window (the
    // window is the backend's, not part of the control's state, hence const).
    std::uint32_t Handle() const;
    bool HandleAllocated() const { return handle_ != 0; }
    // The backend's word that the window is gone without the control (destroyed from
    // outside, or taken down with a parent whose making failed): the next Handle() asks
    // for a new one.
    void WindowLost();

    // The window region (union of rectangles in window coordinates), empty for none.
    const std::vector<Rect>& WindowRegion() const { return region_; }
    void SetWindowRegion(std::vector<Rect> rects);

    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);
    // A flat single border is 1 pixel, a 3-D one 2.
    bool Flat() const { return flat_; }
    void SetFlat(bool value);

    Size ClientSize() const override;
    Point ClientOrigin() const override;
    void SetBounds(int left, int top, int width, int height) override;
    // The window frame around the client area.
    virtual Insets FrameInsets() const;
    // The part of the client area that aligned children share.
    virtual Rect AlignRect() const { return ClientRect(); }

    // Lays out the aligned children again (and anchored ones for a size change).
    void Realign();
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();

    void ChangeScale(int m, int d) override;

    // Whether a mouse click focuses the control (containers do not take the focus so).
    virtual bool TakesFocusOnClick() const { return true; }

    // Keys the control keeps for itself rather than let the form treat them as dialog keys.
    virtual bool WantsKey(Key key, ShiftState shift) const;
    // The control's own reaction to a key or character nobody consumed; true if it used it.
    virtual bool HandleKey(Key key, ShiftState shift);
    virtual bool HandleChar(char ch);

    std::function<void(WinControl&)> OnEnter;
    std::function<void(WinControl&)> OnExit;
    std::function<void(WinControl&, Key&, ShiftState)> OnKeyDown;
    std::function<void(WinControl&, Key&, ShiftState)> OnKeyUp;
    std::function<void(WinControl&, char&)> OnKeyPress;

    // Focus entry and exit: the events (subclasses add their own behaviour).
    virtual void DoEnter();
    virtual void DoExit();

protected:
    // Has the backend make the window when the control has none yet and belongs to an
    // application; at construction only when the backend makes windows at once.
    void AssignHandle();
    void AssignHandleAtConstruction();
    void FontChanged() override;
    void SetColorOfChildren();
    void ApplyAnchors(Size oldClient, Size newClient);

private:
    friend class Control;
    void AlignControls();

    std::vector<Control*> controls_;
    std::vector<WinControl*> tabList_;
    std::vector<Rect> region_;
    std::uint32_t handle_ = 0;
    bool makingWindow_ = false;
    bool tabStop_ = false;
    BorderStyle borderStyle_ = BorderStyle::None;
    bool flat_ = false;
    int alignDisabled_ = 0;
    bool aligning_ = false;
};

// The BorderStyle (None, Single) and Flat properties, for the classes that publish them.
template <class T>
ClassBuilder<T>& WithBorderProperties(ClassBuilder<T>& b) {
    return b
        .Enumeration("BorderStyle", {"None", "Single"}, &T::GetBorderStyle,
                     [](T& c, int v) { c.SetBorderStyle(static_cast<BorderStyle>(v)); })
        .Boolean("Flat", &T::Flat, &T::SetFlat);
}

}  // namespace pt::ui
