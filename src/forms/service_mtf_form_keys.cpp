// The service form's keys: Esc closes an open channel list first, Tab leaves a masked edit
// with its caret at the start, and the notes list opens the note catalogue (Space, Alt+Down)
// or drops a note (Backspace).
#include <string>
#include <vector>

#include "src/base/comma_list.h"
#include "src/base/string_list.h"
#include "src/forms/service_mtf_form.h"
#include "src/forms/show_list_form.h"
#include "src/service/service_mtf.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/list_box.h"

namespace pt::forms {

namespace {

constexpr ui::ShiftState kModifiers = ui::kShiftKey | ui::kAltKey | ui::kCtrlKey;
// The check list opens on the notes list: at its corner, as wide as it, upwards.
constexpr int kNotesListTop = 0;
constexpr int kNotesListLeft = 0;
constexpr std::intptr_t kChecked = 1;
constexpr std::intptr_t kUnchecked = 0;

bool OpensCatalogue(ui::Key key, ui::ShiftState shift) {
    return key == ui::keys::kSpace || (key == ui::keys::kDown && (shift & kModifiers) == ui::kAltKey);
}

std::string CommaText(const ui::Strings& items) { return base::WriteCommaList(items.ToVector()); }

}  // namespace

void TfmServiceMTF::FormKeyDown(ui::Key& key, ui::ShiftState shift) {
    if (key == ui::keys::kEscape && cmbChannel->DroppedDown()) {
        cmbChannel->SetDroppedDown(false);
        key = 0;
        return;
    }
    TfmCustomMTF::FormKeyDown(key, shift);
}

void TfmServiceMTF::meOrderDateKeyDown(ui::WinControl& control, ui::Key& key, ui::ShiftState) {
    if (key != ui::keys::kTab) return;
    if (auto* edit = dynamic_cast<ui::CustomEdit*>(&control)) edit->SetSelStart(0);
}

void TfmServiceMTF::lbxSLNotesEnter() {
    if (lbxSLNotes->Items().Count() > 0) lbxSLNotes->SetItemIndex(0);
}

void TfmServiceMTF::lbxSLNotesExit() { lbxSLNotes->SetItemIndex(-1); }

void TfmServiceMTF::lbxSLNotesKeyDown(ui::Key& key, ui::ShiftState shift) {
    if (!ServiceBlank()) return;
    if (OpensCatalogue(key, shift)) {
        // The key has done its work; the list box must not move its selection with it.
        key = 0;
        ChooseNotes();
    } else if (key == ui::keys::kBack && lbxSLNotes->ItemIndex() >= 0) {
        key = 0;
        DeleteSelectedNote();
    }
}

void TfmServiceMTF::ChooseNotes() {
    const tBoundBlank asked_for = BoundBlank();
    base::StringList catalogue;
    ServiceBlank()->GetNoteCatalogue(catalogue);
    for (int i = 0; i < catalogue.Count(); ++i)
        catalogue.SetObject(i, lbxSLNotes->Items().IndexOf(catalogue[i]) >= 0 ? kChecked : kUnchecked);
    if (!ShowCheckList(GetApplication(), lbxSLNotes, kNotesListTop, kNotesListLeft, SL_ANCHOR_SIZE, SL_UPWARDS,
                       catalogue, nullptr))
        return;
    // Host messages may have come while the list was open: the choice, made from this blank's
    // catalogue, goes only to this blank, and only while it is still the one bound.
    service::tServiceMTF* blank = ServiceBlank();
    if (!blank || !IsStillBound(asked_for)) return;
    blank->StoreFormFields();
    std::vector<std::string> chosen;
    for (const base::StringList::Item& item : catalogue.Items())
        if (item.object == kChecked) chosen.push_back(item.text);
    blank->SetServNotes(base::WriteCommaList(chosen));
    blank->RefreshFormFields();
}

void TfmServiceMTF::DeleteSelectedNote() {
    service::tServiceMTF* blank = ServiceBlank();
    blank->StoreFormFields();
    const int index = lbxSLNotes->ItemIndex();
    if (index < 0) return;
    ui::Strings& notes = lbxSLNotes->Items();
    notes.Delete(index);
    lbxSLNotes->SetItemIndex(index < notes.Count() ? index : notes.Count() - 1);
    blank->SetServNotes(CommaText(notes));
    blank->RefreshFormFields();
}

}  // namespace pt::forms
