/*
 * Push buttons and radio buttons: their published properties, their default size and what a click
 * or a typed space does to them. Both turn a space into a call of their own Click, so keyboard and
 * mouse share one path; Click first updates the control's state or the form's modal result and
 * then runs the inherited Click.
 */
#include "src/ui/button.h"

#include "src/ui/backend.h"
#include "src/ui/form.h"

namespace pt::ui {

const ClassInfo& Button::StaticClass() {
    // Built once, on the first call; asking WinControl::StaticClass() here makes sure the base's
    // class information exists first, whatever the order of initialisation between files.
    static const auto info = ClassBuilder<Button>("Button", &WinControl::StaticClass())
                                 .Creatable()
                                 .Text("Caption", &Button::Caption, &Button::SetCaption)
                                 .Integer("ModalResult", &Button::ModalResult, &Button::SetModalResult)
                                 .Boolean("Default", &Button::Default, &Button::SetDefault)
                                 .Boolean("Cancel", &Button::Cancel, &Button::SetCancel)
                                 .Build();
    return *info;
}

Button::Button(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void Button::Click() {
    // A result of 0 leaves the form alone. Otherwise it is set before the inherited Click, so code
    // run from there finds it in place and can still change it.
    if (modalResult_ != 0)
        if (Form* f = ParentForm()) f->SetModalResult(modalResult_);
    WinControl::Click();
}

bool Button::HandleChar(char ch) {
    if (ch != ' ') return false;
    Click();
    return true;
}

const ClassInfo& RadioButton::StaticClass() {
    static const auto info = ClassBuilder<RadioButton>("RadioButton", &WinControl::StaticClass())
                                 .Creatable()
                                 .Text("Caption", &RadioButton::Caption, &RadioButton::SetCaption)
                                 .Boolean("Checked", &RadioButton::Checked, &RadioButton::SetChecked)
                                 .Build();
    return *info;
}

RadioButton::RadioButton(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 113, 17);
}

void RadioButton::SetChecked(bool checked) {
    checked_ = checked;
    Changed(WindowChange::Content);
    // Unchecking stops here, so a group can end up with no button checked.
    if (!checked || !Parent()) return;
    // The group is the radio buttons directly on the same parent: with A checked, checking B
    // clears A, while buttons on another panel keep their state.
    for (Control* c : Parent()->Controls())
        if (auto* other = dynamic_cast<RadioButton*>(c); other && other != this) other->checked_ = false;
}

void RadioButton::Click() {
    SetChecked(true);
    WinControl::Click();
}

bool RadioButton::HandleChar(char ch) {
    if (ch != ' ') return false;
    Click();
    return true;
}

}  // namespace pt::ui
