// Push buttons and radio buttons. A push button with a ModalResult closes its modal form
// with that result when clicked; Default makes Enter click it, Cancel makes Esc click it.
// Checking a radio button unchecks the other radio buttons of its parent.
#pragma once

#include "src/ui/win_control.h"

namespace pt::ui {

class Button : public WinControl {
public:
    explicit Button(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }

    // Sets the form's ModalResult (when this has one), then OnClick.
    void Click() override;
    bool HandleChar(char ch) override;

private:
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

class RadioButton : public WinControl {
public:
    explicit RadioButton(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    // Checks the button, then OnClick.
    void Click() override;
    bool HandleChar(char ch) override;

private:
    bool checked_ = false;
};

}  // namespace pt::ui
