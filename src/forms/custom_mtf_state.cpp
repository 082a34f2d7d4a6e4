// What the form shows of the bound blank's state: the header symbol and which parts the
// operator may use.
#include <string>

#include "src/blank/rmt_blank.h"
#include "src/forms/custom_mtf_form.h"
#include "src/ui/label.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/tab_set.h"

namespace pt::forms {

namespace {

constexpr std::int32_t kStatusArchived = 5;
constexpr std::int32_t kStatusAnnulled = 6;

void SetSymbol(ui::Label& label, char symbol, ui::Color color) {
    // Works on the label's own font so that only the colour changes.
    ui::Font font = label.GetFont();
    font.color = color;
    label.SetFont(font);
    label.SetCaption(std::string(1, symbol));
}

// The symbol of a blank that belongs to an operator session, by how far its calls got.
char SessionSymbol(blank::tRMTBlank& blank) {
    // The furthest stage wins, so the tests run from the connection down to the bare session: with
    // both a connection and a call, kSymbolConnected is returned.
    if (blank.GetConnection()) return kSymbolConnected;
    if (blank.GetSessionCall()) return kSymbolSessionCall;
    if (blank.GetCall('A') || blank.GetCall('B')) return kSymbolCall;
    return kSymbolSession;
}

void ShowMenuItems(ui::PopupMenu& menu, bool usable) {
    for (ui::MenuItem* item : menu.Items()) {
        item->SetVisible(usable);
        item->SetEnabled(usable);
    }
}

}  // namespace

void TfmCustomMTF::ShowSourceSymbol() {
    if (!FCurrentBlank) return;
    // Stays on the same blank across the queries below, even if another gets bound meanwhile;
    // RefreshView keeps this one alive for that time.
    blank::tRMTBlank& blank = *FCurrentBlank;
    // A session outranks the status: an archived blank that has one shows its session symbol.
    if (blank.GetSession()) {
        SetSymbol(*lblSource, SessionSymbol(blank), ui::colors::kBlack);
        return;
    }
    const std::int32_t status = blank.GetStatus();
    if (status == kStatusAnnulled) SetSymbol(*lblSource, kSymbolAnnulled, ui::colors::kRed);
    else if (status == kStatusArchived) SetSymbol(*lblSource, kSymbolArchived, ui::colors::kBlue);
    else lblSource->SetCaption({});
}

void TfmCustomMTF::UpdateEnabledState() {
    if (!FCurrentBlank) return;
    const std::int32_t status = FCurrentBlank->GetStatus();
    // The view blank is read-only whatever its status; another blank becomes so at status 5 or 6.
    const bool readOnly =
        FCurrentBlank == ViewBlank.get() || status == kStatusArchived || status == kStatusAnnulled;
    // Keeps the tabs and the history usable on a read-only blank; for an editable one this step
    // leaves both as they were.
    if (readOnly) {
        tbsPages->SetEnabled(true);
        tsHistory->SetEnabled(true);
    }
    pcPages->SetEnabled(true);
    pnlHeader->SetEnabled(!readOnly);
    tsMainFields->SetEnabled(!readOnly);
    tsAddFields->SetEnabled(!readOnly);
    ShowMenuItems(*BlankMenu, !readOnly);
}

}  // namespace pt::forms
