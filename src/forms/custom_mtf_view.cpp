// Filling the form from the bound blank and writing the operator's input back, and the
// operations that a payment type's form extends (the base ones do little or nothing).
#include "src/blank/rmt_blank.h"
#include "src/forms/custom_mtf_form.h"
#include "src/plugin/object_lifetime.h"
#include "src/ui/edit.h"
#include "src/ui/list_box.h"

namespace pt::forms {

void TfmCustomMTF::ClearControls() {
    for (ui::Component* c : Components()) {
        if (auto* edit = dynamic_cast<ui::CustomEdit*>(c)) edit->Clear();
        else if (auto* list = dynamic_cast<ui::ListBox*>(c)) list->Items().Clear();
    }
}

bool TfmCustomMTF::IsEditModified(ui::Control* control) {
    const auto* edit = dynamic_cast<ui::CustomEdit*>(control);
    return edit && edit->Modified() && FCurrentBlank;
}

void TfmCustomMTF::LoadFields() { ShowHistory(FCurrentBlank ? FCurrentBlank->History.get() : nullptr); }

void TfmCustomMTF::RefreshView() {
    // Each step asks the host (the connection, the called channel), which may destroy the
    // bound blank meanwhile, or bind another one (whose binding refreshed the form for it).
    // The form reaches the blank through its binding, not through an operation that holds
    // it: the refresh holds it, and stops once another blank is bound.
    blank::tRMTBlank* const refreshed = FCurrentBlank;
    const plugin::tOperationScope refreshing(refreshed);
    InUpdateBracket([this, refreshed] {
        ShowSourceSymbol();
        if (FCurrentBlank != refreshed) return;
        LoadFields();
        if (FCurrentBlank != refreshed) return;
        UpdateEnabledState();
    });
}

void TfmCustomMTF::RefreshViewAndMenu() {
    blank::tRMTBlank* const refreshed = FCurrentBlank;
    const plugin::tOperationScope refreshing(refreshed);
    InUpdateBracket([this, refreshed] {
        RefreshView();
        if (FCurrentBlank == refreshed) UpdateMenu();
    });
}

void TfmCustomMTF::StoreFields() {
    ui::WinControl* active = ActiveControl();
    if (!active || !active->Enabled()) return;
    ui::WinControl* next = nullptr;
    RunExitHook(active, EXIT_LEFT, next);
    KeepExitHookArmed(active);
}

void TfmCustomMTF::FormActivated() {}
void TfmCustomMTF::BlankShown(std::int32_t) {}
void TfmCustomMTF::ResetFields() {}
void TfmCustomMTF::UpdateMenu() {}

}  // namespace pt::forms
