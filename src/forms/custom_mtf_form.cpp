// The base blank form's life: loading the layout, finding the components, hooking the
// events up, freeing what the form owns, and what the frame asks of the shared form.
#include <utility>

#include "src/blank/rmt_blank.h"
#include "src/forms/custom_mtf_form.h"
#include "src/forms/form_event.h"
#include "src/ui/label.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/rich_edit.h"
#include "src/ui/tab_set.h"

namespace pt::forms {

namespace {

template <class T>
T* Find(ui::Form& form, std::string_view name) {
    // Get hands back a reference, so a component field filled from here is never null.
    return &form.Get<T>(name);
}

// Turns a missing item into a UiError that names the menu and the item. WireEvents dereferences
// the item pointers without a check, so a null must not get past this point.
ui::MenuItem* FindItem(ui::PopupMenu& menu, std::string_view name) {
    ui::MenuItem* item = menu.FindItem(name);
    if (!item) throw ui::UiError("menu '" + menu.Name() + "' has no item '" + std::string(name) + "'");
    return item;
}

// Needs the layout already loaded, since it looks the components up by name. The names are checked
// only at run time: renaming a component in the layout means changing its string here too.
void FindComponents(TfmCustomMTF& f) {
    f.pnlRShadow = Find<ui::Panel>(f, "pnlRShadow");
    f.pnlBShadow = Find<ui::Panel>(f, "pnlBShadow");
    f.MainPanel = Find<ui::Panel>(f, "MainPanel");
    f.pnlHeader = Find<ui::Panel>(f, "pnlHeader");
    f.lblSource = Find<ui::Label>(f, "lblSource");
    f.Panel2 = Find<ui::Panel>(f, "Panel2");
    f.lblDate = Find<ui::Label>(f, "lblDate");
    f.lblPaymType = Find<ui::Label>(f, "lblPaymType");
    f.Panel6 = Find<ui::Panel>(f, "Panel6");
    f.Panel7 = Find<ui::Panel>(f, "Panel7");
    f.Label17 = Find<ui::Label>(f, "Label17");
    f.lblNOrder = Find<ui::Label>(f, "lblNOrder");
    f.pnlHdrFreeSpace = Find<ui::Panel>(f, "pnlHdrFreeSpace");
    f.pcPages = Find<ui::PageControl>(f, "pcPages");
    f.tsMainFields = Find<ui::TabSheet>(f, "tsMainFields");
    f.tsAddFields = Find<ui::TabSheet>(f, "tsAddFields");
    f.tsHistory = Find<ui::TabSheet>(f, "tsHistory");
    f.edHistory = Find<ui::RichEdit>(f, "edHistory");
    f.tbsPages = Find<ui::TabSet>(f, "tbsPages");
    f.BlankMenu = Find<ui::PopupMenu>(f, "BlankMenu");
    // The items belong to the menu, not to the form, so BlankMenu has to be found before them.
    ui::PopupMenu& menu = *f.BlankMenu;
    f.miDuplicate = FindItem(menu, "miDuplicate");
    f.miArchivate = FindItem(menu, "miArchivate");
    f.miAnnulate = FindItem(menu, "miAnnulate");
    f.miPostpone = FindItem(menu, "miPostpone");
    f.miCancel = FindItem(menu, "miCancel");
    f.N1 = FindItem(menu, "N1");
    f.miAttachAsA = FindItem(menu, "miAttachAsA");
    f.miAttachAsB = FindItem(menu, "miAttachAsB");
    f.N2 = FindItem(menu, "N2");
    f.miExecute = FindItem(menu, "miExecute");
}

// Frees one exit hook; a failure stops neither the others nor the form's destruction.
void FreeHolder(std::intptr_t object) noexcept {
    try {
        delete reinterpret_cast<tExitProcHolder*>(object);
    } catch (...) {
    }
}

}  // namespace

// The application base is initialised before ui::Form, so OwnedApplication is already filled when
// the form takes a reference to it. The three steps build on each other: the layout makes the
// components, the lookup fills the pointers, and the wiring dereferences them.
TfmCustomMTF::TfmCustomMTF(std::unique_ptr<ui::Application> app)
    : tFormApplication(std::move(app)), ui::Form(*OwnedApplication) {
    LoadLayoutResource("fmCustomMTF");
    FindComponents(*this);
    WireEvents();
}

// Every handler captures the form and runs its method inside RunFormEvent, under the name passed
// with it.
void TfmCustomMTF::WireEvents() {
    OnShow = [this](ui::Form&) { RunFormEvent("TfmCustomMTF.FormShow", [this] { FormShow(); }); };
    OnHide = [this](ui::Form&) { RunFormEvent("TfmCustomMTF.FormHide", [this] { FormHide(); }); };
    OnActivate = [this](ui::Form&) { RunFormEvent("TfmCustomMTF.FormActivate", [this] { FormActivate(); }); };
    OnDeactivate = [this](ui::Form&) { RunFormEvent("TfmCustomMTF.FormDeactivate", [this] { FormDeactivate(); }); };
    // The key travels by reference through both lambdas, so a change FormKeyDown makes to it
    // reaches the caller. FormKeyDown is virtual, so a payment type's override is the one that
    // runs.
    OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState shift) {
        RunFormEvent("TfmCustomMTF.FormKeyDown", [&] { FormKeyDown(key, shift); });
    };
    OnKeyUp = [this](ui::WinControl&, ui::Key& key, ui::ShiftState shift) {
        RunFormEvent("TfmCustomMTF.FormKeyUp", [&] { FormKeyUp(key, shift); });
    };
    BlankMenu->OnPopup = [this](ui::PopupMenu&) { RunFormEvent("TfmCustomMTF.BlankMenuPopup", [this] { BlankMenuPopup(); }); };
    tbsPages->OnClick = [this](ui::Control&) { RunFormEvent("TfmCustomMTF.tbsPagesClick", [this] { tbsPagesClick(); }); };

    // The handler outlives this call, so it copies the method pointer instead of referring to the
    // parameter. A pointer to a virtual method still dispatches: choosing miExecute runs the
    // payment type's ExecuteOrder if it overrides it, under the name "TfmCustomMTF.miExecute".
    auto command = [this](ui::MenuItem* item, void (TfmCustomMTF::*run)()) {
        item->OnClick = [this, run](ui::MenuItem& clicked) { RunFormEvent("TfmCustomMTF." + clicked.Name(), [this, run] { (this->*run)(); }); };
    };
    command(miDuplicate, &TfmCustomMTF::DuplicateBlank);
    command(miArchivate, &TfmCustomMTF::ArchiveBlank);
    command(miAnnulate, &TfmCustomMTF::AnnulOrder);
    command(miPostpone, &TfmCustomMTF::PostponeOrder);
    // Unlike its neighbours, this command is not virtual and asks no confirmation: it unbinds the
    // blank, then sends the session to the open queue.
    command(miCancel, &TfmCustomMTF::ReturnToOpenQueue);
    command(miExecute, &TfmCustomMTF::ExecuteOrder);
    miAttachAsA->OnClick = [this](ui::MenuItem&) { RunFormEvent("TfmCustomMTF.miAttachAsA", [this] { AttachCurrentCall('A'); }); };
    miAttachAsB->OnClick = [this](ui::MenuItem&) { RunFormEvent("TfmCustomMTF.miAttachAsB", [this] { AttachCurrentCall('B'); }); };
}

// FormDestroy. The events go first: nothing of the form may run while its parts are freed.
TfmCustomMTF::~TfmCustomMTF() {
    OnShow = nullptr;
    OnHide = nullptr;
    OnActivate = nullptr;
    OnDeactivate = nullptr;
    // The list holds the hooks as plain integers, so each one is deleted here before Clear forgets
    // the addresses.
    for (const auto& entry : ExitHooks.Items()) FreeHolder(entry.object);
    ExitHooks.Clear();
    LastFocused = nullptr;
    // A blank that outlives the form must not keep pointing at it.
    if (FCurrentBlank && FCurrentBlank->FormRef == this) FCurrentBlank->FormRef = nullptr;
    // The bound blank may be ViewBlank itself, so the pointer is dropped before the reset below
    // frees it.
    FCurrentBlank = nullptr;
    try {
        ViewBlank.reset();
    } catch (...) {
    }
}

// The qualified name is needed: a bare Hide() would call this override again without end.
void TfmCustomMTF::Hide() { ui::Form::Hide(); }

pt_handle TfmCustomMTF::GetWindowHandle() { return pt_handle(Handle()); }

bool TfmCustomMTF::IsVisible() const { return Visible(); }

// Keeps the count from going below zero. If it is set to 0 inside an open update bracket, the
// closing step passes 0 - 1 = -1 and 0 is stored, so the next bracket again counts from 0 to 1.
void TfmCustomMTF::SetUpdateCount(std::int32_t value) { FUpdateCount = value < 0 ? 0 : value; }

}  // namespace pt::forms
