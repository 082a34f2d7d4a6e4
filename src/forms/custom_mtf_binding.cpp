// Which blank the form shows: binding a host blank, unbinding, and the form's own
// view-only blank for stored records.
#include <stdexcept>
#include <string>

#include "src/blank/blank_class_object.h"
#include "src/blank/rmt_blank.h"
#include "src/forms/custom_mtf_form.h"
#include "src/forms/date_time_text.h"
#include "src/forms/form_event.h"
#include "src/plugin/blank_class.h"
#include "src/plugin/object_lifetime.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/ui/label.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/tab_set.h"

namespace pt::forms {

namespace {

// The view-only blank's state: only the history page can be used.
void ShowReadOnlyParts(TfmCustomMTF& form) {
    form.SetEnabled(true);
    form.tbsPages->SetEnabled(true);
    form.pcPages->SetEnabled(true);
    form.pnlHeader->SetEnabled(false);
    form.tsMainFields->SetEnabled(false);
    form.tsAddFields->SetEnabled(false);
    form.tsHistory->SetEnabled(true);
}

// What a host blank may use; its state narrows it further (UpdateEnabledState).
void ShowHostBlankParts(TfmCustomMTF& form) {
    form.SetEnabled(true);
    form.tbsPages->SetEnabled(true);
    form.pcPages->SetEnabled(true);
    form.pnlHeader->SetEnabled(true);
}

void ShowHeader(TfmCustomMTF& form, blank::tRMTBlank& blank) {
    form.lblNOrder->SetCaption(std::to_string(blank.GetOrderNumber()));
    // Literal dots and colon whatever the locale: "10.08.2005 17:10".
    form.lblDate->SetCaption(DateTimeText(blank.GetOrderTime()));
    form.lblPaymType->SetCaption(blank.BlankClass().GetTypeName());
    form.SetCaption(form.lblPaymType->Caption());
}

}  // namespace

void TfmCustomMTF::BindBlank(blank::tRMTBlank* blank) {
    if (FCurrentBlank && FCurrentBlank->FormRef == this && !Unbinding) {
        blank::tRMTBlank* const leaving = FCurrentBlank;
        // Letting go asks the host (the store, the hide event), which may destroy the blank
        // meanwhile; the form reaches it through its binding, so it is held until let go.
        const plugin::tOperationScope letting_go(leaving);
        // A store that fails must not keep the blank bound: a hidden form still pointing
        // at it would outlive it. The failure is logged and the unbinding goes on.
        RunFormEvent("TfmCustomMTF.BindBlank: storing the fields", [this] { StoreFields(); });
        // Hides a shown form; its hide event comes back here with nil, which must not store
        // a second time: the first store's refresh has already reset controls (the chosen
        // channel, say) that a second store would read back empty.
        Unbinding = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{Unbinding};
        // The store asks the host, which may have unbound the blank meanwhile (hidden the
        // form, destroyed the blank) or shown another one: only the blank this call found is
        // let go, and only while it is still the one bound. Another blank bound meanwhile is
        // not ours to tell: no operation holds it here, and its hiding could free it.
        if (FCurrentBlank == leaving) leaving->SetForm(nullptr);
    }
    FCurrentBlank = blank;
    ResetFields();
    if (!blank) {
        Hide();
        return;
    }
    try {
        InUpdateBracket([&] {
            const bool viewOnly = blank == ViewBlank.get();
            if (viewOnly) ShowReadOnlyParts(*this);
            else ShowHostBlankParts(*this);
            SetPopupMenu(viewOnly ? nullptr : BlankMenu);
            if (tbsPages->Visible()) {
                tbsPages->SetTabIndex(0);
                tbsPagesClick();
            }
            blank->SetForm(this);
            ShowHeader(*this, *blank);
            RefreshView();
            UpdateMenu();
        });
    } catch (...) {
        // A blank that could not be shown is not kept: it may be freed before the next
        // binding, which must not reach for it.
        if (blank->FormRef == this) blank->FormRef = nullptr;
        FCurrentBlank = nullptr;
        throw;
    }
    Show();
}

void TfmCustomMTF::ShowBlankRecord(std::optional<std::string_view> record_text) {
    if (!record_text) {
        ResetFields();
        Show();
        return;
    }
    BindBlank(nullptr);
    ViewBlank->LoadFromText(std::string(*record_text));
    ViewBlank->ReadOnly = 1;
    BindBlank(ViewBlank.get());
    ShowReadOnlyParts(*this);
}

TfmCustomMTF::tBoundBlank TfmCustomMTF::BoundBlank() const {
    return {FCurrentBlank, FCurrentBlank ? FCurrentBlank->Reference() : 0};
}

bool TfmCustomMTF::IsStillBound(const tBoundBlank& bound) const {
    // A blank the host destroyed while the question was open is bound until it is freed.
    return bound.Blank && FCurrentBlank == bound.Blank && FCurrentBlank->Reference() == bound.Reference &&
           !FCurrentBlank->Destroyed();
}

plugin::tRMTSession* TfmCustomMTF::GetBlankSession() { return FCurrentBlank ? FCurrentBlank->GetSession() : nullptr; }

std::unique_ptr<blank::tRMTBlank> TfmCustomMTF::CreateViewBlank() {
    const plugin::tBlankClass* blank_class = plugin::PluginDescriptor.BlankClass;
    if (!blank_class) throw std::logic_error("no blank class is registered");
    std::unique_ptr<plugin::tPluginBlank> made = blank_class->Create(0, 0, -1, -1);
    auto* blank = dynamic_cast<blank::tRMTBlank*>(made.get());
    if (!blank) throw std::logic_error("the registered blank class does not make order blanks");
    made.release();
    return std::unique_ptr<blank::tRMTBlank>(blank);
}

}  // namespace pt::forms
