// What the service form shows of the talk: its length and start, the longest talk the order
// still allows, and which parts may change while a call is on.
#include <cstdint>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/forms/date_time_text.h"
#include "src/forms/service_mtf_form.h"
#include "src/service/service_mtf.h"
#include "src/ui/color.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/popup_menu.h"

namespace pt::forms {

namespace {

// From here on a maximum means "no limit".
constexpr std::int32_t kUnlimited = 2147483645;

}  // namespace

void TfmServiceMTF::ShowTalkLabels(std::int32_t talk_seconds, double start_time) {
    if (talk_seconds < 1) {
        lblTalkInfo->SetCaption({});
        lblTalkDate->SetCaption({});
        return;
    }
    lblTalkInfo->SetCaption(base::Format("Разговор %4dм.%2.2dс."_w1251, talk_seconds / 60, talk_seconds % 60));
    lblTalkDate->SetCaption(DateTimeText(start_time));
}

void TfmServiceMTF::ShowTalkInfo() {
    service::tServiceMTF* blank = ServiceBlank();
    if (!blank) return;
    ShowTalkLabels(blank->GetTalkDuration(), blank->TalkTime);
    lblMaxDuration->SetCaption({});
    if (blank == ViewBlank.get() || !blank->CanExecute() || !lblMaxDuration->Visible() ||
        blank->GetDestPhones().empty())
        return;
    std::int32_t seconds = blank->GetMaxDuration();
    if (seconds < 1) {
        // Nothing left: the warning colours stay once shown.
        lblMaxDuration->SetColor(ui::colors::kRed);
        ui::Font font = lblMaxDuration->GetFont();
        font.color = ui::colors::kWhite;
        lblMaxDuration->SetFont(font);
        seconds = 0;
    }
    if (seconds < kUnlimited)
        lblMaxDuration->SetCaption(base::Format(" Макс.длит.: %4d:%2.2dс."_w1251, seconds / 60, seconds % 60));
    else
        lblMaxDuration->SetCaption(std::string(" Макс.длит.: неогр."_w1251));
}

void TfmServiceMTF::UpdateEnabledState() {
    TfmCustomMTF::UpdateEnabledState();
    service::tServiceMTF* blank = ServiceBlank();
    if (!blank) return;
    // The called party stays as it is while it is being talked to.
    const bool talking = blank->GetConnection() != nullptr && blank->GetTalkDuration() != 0;
    edDestPhones->SetEnabled(!talking);
    cmbChannel->SetEnabled(!talking);
    // The base enables every menu item; this form never attaches as B.
    miAttachAsB->SetEnabled(false);
}

void TfmServiceMTF::UpdateMenu() {
    TfmCustomMTF::UpdateMenu();
    // The service form attaches calls only as A.
    miAttachAsB->SetEnabled(false);
}

}  // namespace pt::forms
