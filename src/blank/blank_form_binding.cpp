// A blank in the one shared form: it acts on the form only while it is the blank shown,
// so a blank that is not shown ignores refreshes.
#include "src/blank/blank_form_binding.h"

#include "src/blank/rmt_blank.h"
#include "src/plugin/plugin_descriptor.h"

namespace pt::blank {

tBlankForm* SharedBlankForm() { return dynamic_cast<tBlankForm*>(plugin::PluginDescriptor.SharedForm.get()); }

namespace {

// The form a blank is bound to, while it is still the plug-in's shared form: at shut-down
// the form goes before the blanks, and a blank must not reach for it then.
tBlankForm* LiveForm(tBlankForm* form) { return form != nullptr && form == SharedBlankForm() ? form : nullptr; }

}  // namespace

void tRMTBlank::SetForm(tBlankForm* form) {
    if (form == nullptr && IsShownInForm()) FormRef->Hide();
    FormRef = form;
}

bool tRMTBlank::IsFormUpdating() {
    const tBlankForm* form = LiveForm(FormRef);
    return form != nullptr && form->UpdateCount() > 0;
}

bool tRMTBlank::IsShownInForm() {
    const tBlankForm* form = LiveForm(FormRef);
    return form != nullptr && form->CurrentBlank() == this && form->IsVisible();
}

tBlankForm* tRMTBlank::ShownForm() { return IsShownInForm() ? FormRef : nullptr; }

void tRMTBlank::ShowInForm(std::int32_t mode) {
    tBlankForm* form = SharedBlankForm();
    if (!form || Destroyed()) return;
    if (form->IsVisible()) form->Hide();
    form->BindBlank(this);
    // Binding talks to the host, which may have destroyed the blank meanwhile.
    if (Destroyed()) {
        LeaveForm();
        return;
    }
    if (IsShownInForm()) FormRef->BlankShown(mode);
}

void tRMTBlank::LeaveForm() noexcept {
    FormRef = nullptr;
    try {
        // The form may hold this blank while the blank no longer knows the form (a hide that
        // unbound only one side): the form is asked, not FormRef.
        tBlankForm* form = SharedBlankForm();
        if (form && form->CurrentBlank() == this) form->BindBlank(nullptr);
    } catch (...) {
    }
}

void tRMTBlank::OnHostDestroyed() noexcept {
    // Still whole here: the form stores what the operator typed before it lets go.
    try {
        RemoveFromForm();
    } catch (...) {
    }
    LeaveForm();
}

void tRMTBlank::RemoveFromForm() {
    if (IsShownInForm()) FormRef->BindBlank(nullptr);
    FormRef = nullptr;
}

void tRMTBlank::StoreFormFields() {
    if (IsShownInForm()) FormRef->StoreFields();
}

void tRMTBlank::RefreshFormFields() {
    if (IsShownInForm()) FormRef->RefreshViewAndMenu();
}

void tRMTBlank::RefreshFormState() {
    if (!IsShownInForm()) return;
    FormRef->ShowSourceSymbol();
    // The symbol asks the host, which may have taken the blank out of the form meanwhile.
    if (IsShownInForm()) FormRef->UpdateEnabledState();
}

}  // namespace pt::blank
