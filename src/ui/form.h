// Form: a top-level window. It owns the components of its layout, keeps the active
// control, routes the keys, and shows itself either modelessly or modally with a result.
//
// Key routing (Form::KeyDown / KeyPress / KeyUp / SysChar, what the platform or automation
// delivers for the active form):
//   KeyDown: 1. the form's OnKeyDown when KeyPreview is on; 2. the active control's
//            OnKeyDown; 3. shortcuts of the popup menus of the active control and its
//            parents up to the form, then OnShortCut; 4. DialogKey (Tab, Enter, Esc);
//            5. the active control's own handling (caret, list selection, drop-down).
//            Any step that consumes the key (sets it to 0, returns true) ends the chain.
//   KeyPress: the form's OnKeyPress (KeyPreview), the control's OnKeyPress, then the
//            control's own handling (typing); a character set to 0 is consumed.
//   KeyUp:   the form's OnKeyUp (KeyPreview), then the control's.
//   SysChar (Alt+character): HandleSysChar, by default the accelerators of labels (focus
//            control) and buttons (click) on the form.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "src/ui/win_control.h"

namespace pt::ui {

class Application;
class Button;

enum class FormBorderStyle { None, Single, Sizeable, Dialog };
enum class FormPosition { Designed, ScreenCenter };

struct WindowMessage {
    std::uint32_t msg = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::intptr_t result = 0;
};

class Form : public WinControl {
public:
    explicit Form(Application& app, Component* owner = nullptr);
    ~Form() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // Builds the components a layout text describes onto this form (see layout_loader.h);
    // throws LayoutError. May be called again to change and extend the form.
    void LoadLayout(std::string_view text, std::string_view source = "layout");
    // The layout resource FORM/<name>.
    void LoadLayoutResource(std::string_view name);
    bool Loading() const { return loading_ > 0; }
    void BeginLoading() { ++loading_; }
    void EndLoading();

    int ClientWidth() const { return ClientSize().width; }
    int ClientHeight() const { return ClientSize().height; }
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    Insets FrameInsets() const override;
    bool TakesFocusOnClick() const override { return false; }

    FormBorderStyle GetFormBorderStyle() const { return formBorder_; }
    void SetFormBorderStyle(FormBorderStyle style);
    FormPosition Position() const { return position_; }
    void SetPosition(FormPosition p) { position_ = p; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    // Room kept free inside the client area's edge.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);
    Rect AlignRect() const override;

    // Showing.
    void Show();
    void Hide();
    void SetVisible(bool visible) override;
    // Makes this the application's active form (the previous one gets OnDeactivate).
    void Activate();
    bool Active() const;
    // Puts the window on top of the others without activating it (the backend does it).
    void BringToFront();
    // Shows the form modally and runs the application's loop until ModalResult is set
    // (or the form is hidden; MR_CANCEL then); returns the result. Throws UiError when the
    // form is already visible, LoopStalledError when nothing can end the loop, and passes
    // on what queued input throws, the form hidden again. The form must not be freed while
    // its loop runs.
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // The close box: MR_CANCEL for a modal form, Hide for another.
    void Close();

    // Scales the client size, every control's bounds and the fonts by m/d.
    void ScaleBy(int m, int d);

    // Focus.
    WinControl* ActiveControl() const { return activeControl_; }
    // Focuses `control` (nullptr: none); throws UiError when it cannot take the focus.
    void SetActiveControl(WinControl* control);
    // Where every focus change ends up: exit and enter events, the active control.
    // Overridable to follow focus changes; returns false when it refused.
    virtual bool SetFocusedControl(WinControl* control);
    // The next focusable control after `current` in tab order over the whole form
    // (backwards when !forward), wrapping round; nullptr when there is none.
    // checkTabStop: only tab stops; checkParent: only controls of current's parent.
    WinControl* FindNextControl(WinControl* current, bool forward, bool checkTabStop, bool checkParent) const;
    // Focuses FindNextControl(current, forward, checkTabStop, false) unless it is current.
    void SelectNext(WinControl* current, bool forward, bool checkTabStop);
    // Focuses the first tab stop of the form.
    void SelectFirst();

    // Key entry.
    bool KeyDown(Key key, ShiftState shift);
    bool KeyUp(Key key, ShiftState shift);
    bool KeyPress(char ch);
    bool SysChar(char ch);
    // Tab moves the focus, Enter clicks the focused or default button, Esc the cancel
    // button; false when the key is not a dialog key here. Overridable.
    virtual bool DialogKey(Key key, ShiftState shift);
    // Alt+character. Overridable; the default handles the accelerators of labels and buttons.
    virtual bool HandleSysChar(char ch);
    // Popup-menu shortcuts and OnShortCut.
    bool IsShortCut(Key key, ShiftState shift);

    // Window messages sent to the form by number (the host's own messages, for example).
    std::intptr_t Perform(std::uint32_t msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // Overridable; false when the message is not handled (result 0).
    virtual bool HandleMessage(WindowMessage& message);

    Button* DefaultButton() const;
    Button* CancelButton() const;

    std::function<void(Form&)> OnShow;
    std::function<void(Form&)> OnHide;
    std::function<void(Form&)> OnActivate;
    std::function<void(Form&)> OnDeactivate;
    // Set `handled` to stop the key; runs after the popup-menu shortcuts.
    std::function<void(Form&, Key, ShiftState, bool& handled)> OnShortCut;

protected:
    void Notification(Component& removed) override;

private:
    friend class Application;
    friend class Control;
    // The focus leaves `c` (or a control inside it): quietly when it goes away, through
    // SetFocusedControl when it is hidden or disabled.
    void Defocus(Control& c, bool quiet);
    bool CanTakeFocus(const WinControl* control) const;
    void PlaceOnScreen();
    WinControl* FocusTarget() const;

    WinControl* activeControl_ = nullptr;
    FormBorderStyle formBorder_ = FormBorderStyle::Sizeable;
    FormPosition position_ = FormPosition::Designed;
    bool keyPreview_ = false;
    int borderWidth_ = 0;
    bool modal_ = false;
    int modalResult_ = 0;
    int loading_ = 0;
};

}  // namespace pt::ui
