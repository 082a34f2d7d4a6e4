// The blank form's commands: the status changes with their checks and confirmations, the
// return to the open queue and the attaching of the operator's current call.
//
// A confirmation runs a modal loop in which host messages arrive, so after it the command
// acts only when the blank the operator confirmed for is still the one bound: another blank
// bound meanwhile was neither checked nor confirmed.
#include <cstdint>
#include <string>
#include <string_view>

#include "src/base/cp1251_literal.h"
#include "src/base/html_text.h"
#include "src/blank/rmt_blank.h"
#include "src/forms/custom_mtf_form.h"
#include "src/forms/timed_dialog.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/rmt_session.h"
#include "src/ui/modal_result.h"

namespace pt::forms {

namespace {

using tCheck = bool (blank::tRMTBlank::*)();
using tAction = void (*)(blank::tRMTBlank&);

constexpr int kConfirmationSeconds = 10;

// The bound blank when commands may act on it; the view-only blank, a blank the host has
// destroyed and a blank whose own operation waits for the host (object_lifetime.h) take none.
blank::tRMTBlank* CommandBlank(const TfmCustomMTF& form) {
    blank::tRMTBlank* blank = form.CurrentBlank();
    return blank && !blank->ReadOnly && !blank->Destroyed() && blank->HostWaits == 0 ? blank : nullptr;
}

bool Confirmed(TfmCustomMTF& form, std::string_view question) {
    return TimedMessageDialog(form.GetApplication(), question, DLG_WARNING, BTN_OK | BTN_CANCEL,
                              kConfirmationSeconds, ui::MR_CANCEL) == ui::MR_OK;
}

// Stores the fields, asks the check (the blank explains a refusal itself), asks the
// operator when there is a question, then acts. The action's result is not examined.
void RunCommand(TfmCustomMTF& form, tCheck check, std::string_view question, tAction action) {
    blank::tRMTBlank* blank = CommandBlank(form);
    if (!blank) return;
    const TfmCustomMTF::tBoundBlank asked_for = form.BoundBlank();
    form.StoreFields();
    if (!(blank->*check)()) {
        blank->ShowErrorText();
        return;
    }
    if (!question.empty()) {
        if (!Confirmed(form, question)) return;
        if (!form.IsStillBound(asked_for) || !CommandBlank(form)) return;
    }
    action(*blank);
}

}  // namespace

void TfmCustomMTF::ArchiveBlank() {
    RunCommand(*this, &blank::tRMTBlank::CanArchive, "Архивировать бланк?"_w1251,
               [](blank::tRMTBlank& b) { b.Archive(0); });
}

void TfmCustomMTF::AnnulOrder() {
    RunCommand(*this, &blank::tRMTBlank::CanAnnul, "Аннулировать заказ?"_w1251,
               [](blank::tRMTBlank& b) { b.Annul(0); });
}

void TfmCustomMTF::PostponeOrder() {
    RunCommand(*this, &blank::tRMTBlank::CanDefer, "Отложить заказ?"_w1251, [](blank::tRMTBlank& b) { b.Defer(); });
}

void TfmCustomMTF::ExecuteOrder() {
    RunCommand(*this, &blank::tRMTBlank::CanExecute, {}, [](blank::tRMTBlank& b) { b.Execute(); });
}

void TfmCustomMTF::DuplicateBlank() {
    RunCommand(*this, &blank::tRMTBlank::CanDuplicate, "Создать дубль бланка?"_w1251,
               [](blank::tRMTBlank& b) { b.Duplicate(); });
}

void TfmCustomMTF::ReturnToOpenQueue() {
    if (FCurrentBlank && FCurrentBlank->ReadOnly) return;
    plugin::tRMTSession* session = GetBlankSession();
    const pt_handle session_handle = session ? session->Handle : 0;
    BindBlank(nullptr);
    if (!session) return;
    // Unbinding talks to the host, which may have destroyed the session meanwhile: the proxy
    // is looked up again, and a session that is gone gets nothing.
    plugin::tObjectManager* manager = plugin::GetObjectManager();
    auto* queue_session =
        manager ? dynamic_cast<plugin::tRMTSession*>(manager->FindObject(session_handle)) : nullptr;
    if (queue_session) queue_session->ToOpenQueue();
}

void TfmCustomMTF::AttachCurrentCall(char letter) {
    blank::tRMTBlank* blank = CommandBlank(*this);
    if (!blank) return;
    plugin::tRMTSession* current = plugin::GetCurrentSession();
    plugin::tRMTCall* call = current ? current->GetActiveCall() : nullptr;
    if (!call) {
        blank->SendDisplayText(base::EscapeHtmlText("Не указан вызов для привязки!"_w1251));
        return;
    }
    if (!blank->IsLetterFree(letter)) {
        blank->ShowErrorText();
        return;
    }
    if (plugin::tRMTSession* own = blank->GetSession()) own->AttachCall(call, letter);
}

}  // namespace pt::forms
