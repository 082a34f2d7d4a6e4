// Alt+character on the blank form: the control whose caption holds "&" and the character.
// Labels lead to their focus control, group boxes to their first usable child; buttons are
// clicked and radio buttons checked where they stand.
#include "src/forms/custom_mtf_form.h"
#include "src/ui/accelerator.h"
#include "src/ui/button.h"
#include "src/ui/label.h"
#include "src/ui/panel.h"

namespace pt::forms {

namespace {

bool Usable(const ui::Control& control) { return control.Visible() && control.Enabled(); }

bool LabelMatches(const ui::Label& label, char ch, ui::WinControl*& target) {
    if (!ui::HasAccelerator(label.Caption(), ch)) return false;
    ui::WinControl* focus = label.FocusControl();
    if (focus && Usable(*focus)) target = focus;
    return true;
}

ui::WinControl* FirstUsableChild(const ui::WinControl& parent) {
    for (ui::Control* child : parent.Controls())
        if (auto* w = dynamic_cast<ui::WinControl*>(child); w && Usable(*w)) return w;
    return nullptr;
}

// Whether the tree under `control` holds the accelerator; `target` gets the control to
// focus, if any.
bool FindAccelerator(ui::WinControl& control, char ch, ui::WinControl*& target) {
    if (auto* button = dynamic_cast<ui::Button*>(&control)) {
        if (!ui::HasAccelerator(button->Caption(), ch)) return false;
        if (Usable(*button)) button->Click();
        return true;
    }
    if (auto* radio = dynamic_cast<ui::RadioButton*>(&control)) {
        if (!ui::HasAccelerator(radio->Caption(), ch)) return false;
        if (Usable(*radio)) radio->SetChecked(true);
        return true;
    }
    if (auto* group = dynamic_cast<ui::GroupBox*>(&control)) {
        if (!ui::HasAccelerator(group->Caption(), ch)) return false;
        if (Usable(*group)) target = FirstUsableChild(*group);
        return true;
    }
    if (!Usable(control)) return false;
    for (ui::Control* child : control.Controls()) {
        if (auto* label = dynamic_cast<ui::Label*>(child)) {
            if (LabelMatches(*label, ch, target)) return true;
        } else if (auto* w = dynamic_cast<ui::WinControl*>(child)) {
            if (FindAccelerator(*w, ch, target)) return true;
        }
    }
    return false;
}

}  // namespace

bool TfmCustomMTF::HandleAccelerator(ui::WinControl& control, char character) {
    ui::WinControl* target = nullptr;
    const bool matched = FindAccelerator(control, character, target);
    if (!target) return matched;
    ui::WinControl* active = ActiveControl();
    if (active && active->CanFocus()) {
        ui::WinControl* next = nullptr;
        RunExitHook(active, EXIT_NAVIGATION, next);
    }
    if (target->ParentForm() == this && target->CanFocus()) SetFocusedControl(target);
    KeepExitHookArmed(active);
    return matched;
}

}  // namespace pt::forms
