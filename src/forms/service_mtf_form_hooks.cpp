// The exit hooks of the service form: what the operator typed into the called numbers and the
// ordered date and time goes into the blank as soon as the field is left.
//
// Each hook ends in a refresh that reloads every control from the blank, so it first copies
// the other controls into the blank: a memo or notes typed and not yet stored would be lost.
#include <string>
#include <string_view>

#include "src/base/text_trim.h"
#include "src/forms/date_time_text.h"
#include "src/forms/service_mtf_form.h"
#include "src/service/service_mtf.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/masked_edit.h"

namespace pt::forms {

namespace {

// The numbers as typed, without a stray comma after the last one.
std::string CleanPhones(std::string_view typed) {
    std::string_view text = base::Trim(typed);
    if (!text.empty() && text.back() == ',') text.remove_suffix(1);
    return std::string(base::Trim(text));
}

}  // namespace

void TfmServiceMTF::edDestPhonesExit(ui::WinControl&, std::int32_t, ui::WinControl*&) {
    service::tServiceMTF* blank = ServiceBlank();
    if (!edDestPhones->Modified() || !blank) return;
    edDestPhones->SetModified(false);
    const std::string typed = edDestPhones->Text();
    if (typed == blank->GetDestPhones()) return;
    // The channels offered were those of the old number.
    cmbChannel->Items().Clear();
    cmbChannel->SetText({});
    // The numbers go in through the blank's setter, which compares them with the old ones.
    CopyFieldsToBlank(*blank, false);
    blank->SetDestPhones(CleanPhones(typed));
    blank->RefreshFormFields();
}

void TfmServiceMTF::meOrderDateExit(ui::WinControl& control, std::int32_t, ui::WinControl*&) {
    auto* edit = dynamic_cast<ui::CustomEdit*>(&control);
    service::tServiceMTF* blank = ServiceBlank();
    if (!edit || !edit->Modified() || !blank) return;
    edit->SetModified(false);
    double ordered = ReadDateAndTime(meOrderDate->Text(), meOrderTime->Text());
    // An order cannot be ordered for before it was taken.
    const double taken = blank->GetOrderTime();
    if (taken > ordered) ordered = taken;
    if (ordered == blank->GetProcTime()) return;
    CopyFieldsToBlank(*blank, true);
    blank->SetProcTime(ordered);
    blank->RefreshFormFields();
}

}  // namespace pt::forms
