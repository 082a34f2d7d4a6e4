// The form's own events: shown, hidden, activated, deactivated, the popup menu opening and
// the page tabs.
#include "src/forms/custom_mtf_form.h"
#include "src/plugin/host_requests.h"
#include "src/ui/page_control.h"
#include "src/ui/tab_set.h"

namespace pt::forms {

void TfmCustomMTF::FormShow() {
    plugin::NotifyFormShown();
    tbsPages->SetTabIndex(0);
    tbsPagesClick();
    SelectFirst();
}

void TfmCustomMTF::FormHide() {
    // Every hide is announced, whatever the unbinding met.
    struct Announce {
        ~Announce() {
            try {
                plugin::NotifyFormHidden();
            } catch (...) {
                // Nothing can be announced without memory for the request.
            }
        }
    } announce;
    BindBlank(nullptr);
}

void TfmCustomMTF::FormActivate() {
    if (plugin::GetRaiseLock() != 0) return;
    BringToFront();
    FormActivated();
}

void TfmCustomMTF::FormDeactivate() {
    if (FCurrentBlank) BindBlank(nullptr);
}

void TfmCustomMTF::BlankMenuPopup() { UpdateMenu(); }

void TfmCustomMTF::tbsPagesClick() {
    const int index = tbsPages->TabIndex();
    if (index >= 0 && index < pcPages->PageCount()) pcPages->SetActivePageIndex(index);
}

}  // namespace pt::forms
