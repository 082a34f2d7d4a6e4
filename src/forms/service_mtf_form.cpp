// The service blank's form: its layout over the base form's, the components it adds, the
// events it handles and the finishing touches of its creation.
#include "src/forms/service_mtf_form.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "src/base/text_trim.h"
#include "src/forms/form_event.h"
#include "src/forms/form_translation.h"
#include "src/forms/screen_font_rule.h"
#include "src/platform/screen.h"
#include "src/service/service_mtf.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/masked_edit.h"
#include "src/ui/memo.h"
#include "src/ui/panel.h"

namespace pt::forms {

namespace {

// An event is a boundary (form_event.h).
template <class Handler>
void RunEvent(std::string_view name, Handler&& handler) {
    // The handler's name is passed on with the class in front, as in
    // "TfmServiceMTF.lbxSLNotesEnter".
    RunFormEvent("TfmServiceMTF." + std::string(name), std::forward<Handler>(handler));
}

// The combo box's frame lies outside this rectangle of its window.
constexpr int kComboFrame = 2;

}  // namespace

// The base constructor comes first because this layout is loaded over the base form's, and the
// components can be looked up by name only once the layout is in.
TfmServiceMTF::TfmServiceMTF(std::unique_ptr<ui::Application> app) : TfmCustomMTF(std::move(app)) {
    LoadLayoutResource("fmServiceMTF");

    // Each member is filled from the component of the same name, so a component renamed in the
    // layout needs its string changed here too. The event wiring below uses these pointers
    // unchecked and has to stay after them.
    pnlCalledParty = &Get<ui::Panel>("pnlCalledParty");
    lblCallingParty = &Get<ui::Label>("lblCallingParty");
    Panel1 = &Get<ui::Panel>("Panel1");
    Label5 = &Get<ui::Label>("Label5");
    edDestPhones = &Get<ui::Edit>("edDestPhones");
    lblChannel = &Get<ui::Label>("lblChannel");
    cmbChannel = &Get<ui::ComboBox>("cmbChannel");
    pnlServices = &Get<ui::Panel>("pnlServices");
    Label10 = &Get<ui::Label>("Label10");
    Panel5 = &Get<ui::Panel>("Panel5");
    Label12 = &Get<ui::Label>("Label12");
    Label13 = &Get<ui::Label>("Label13");
    Label14 = &Get<ui::Label>("Label14");
    meOrderDate = &Get<ui::MaskEdit>("meOrderDate");
    meOrderTime = &Get<ui::MaskEdit>("meOrderTime");
    meZakDur = &Get<ui::MaskEdit>("meZakDur");
    GroupBox1 = &Get<ui::GroupBox>("GroupBox1");
    lbxSLNotes = &Get<ui::ListBox>("lbxSLNotes");
    pnlPayment = &Get<ui::Panel>("pnlPayment");
    Label16 = &Get<ui::Label>("Label16");
    Panel8 = &Get<ui::Panel>("Panel8");
    lblTalkInfo = &Get<ui::Label>("lblTalkInfo");
    lblTalkDate = &Get<ui::Label>("lblTalkDate");
    Panel9 = &Get<ui::Panel>("Panel9");
    lblMaxDuration = &Get<ui::Label>("lblMaxDuration");
    pnlAddFields = &Get<ui::Panel>("pnlAddFields");
    pnlText = &Get<ui::Panel>("pnlText");
    GroupBox3 = &Get<ui::GroupBox>("GroupBox3");
    mmNotes = &Get<ui::Memo>("mmNotes");

    cmbChannel->OnDropDown = [this](ui::ComboBox&) { RunEvent("cmbChannelDropDown", [this] { cmbChannelDropDown(); }); };
    // The three masked edits share one key handler. It is given the control that raised the event,
    // and runs under the name meOrderDateKeyDown whichever edit that was.
    for (ui::MaskEdit* edit : {meOrderDate, meOrderTime, meZakDur})
        edit->OnKeyDown = [this](ui::WinControl& control, ui::Key& key, ui::ShiftState shift) {
            RunEvent("meOrderDateKeyDown", [&] { meOrderDateKeyDown(control, key, shift); });
        };
    lbxSLNotes->OnEnter = [this](ui::WinControl&) { RunEvent("lbxSLNotesEnter", [this] { lbxSLNotesEnter(); }); };
    lbxSLNotes->OnExit = [this](ui::WinControl&) { RunEvent("lbxSLNotesExit", [this] { lbxSLNotesExit(); }); };
    // The key travels by reference, so a change the handler makes to it reaches the caller.
    lbxSLNotes->OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState shift) {
        RunEvent("lbxSLNotesKeyDown", [&] { lbxSLNotesKeyDown(key, shift); });
    };
}

void TfmServiceMTF::FormCreate() {
    TfmCustomMTF::FormCreate();

    // Two fifths of the way across the screen, and halfway down.
    const platform::ScreenMetrics screen = platform::GetScreenMetrics();
    // On a 1920 by 1080 screen a 600 by 400 form gets left 768 - 300 = 468 and top 680 / 2 = 340.
    SetBounds(screen.width * 2 / 5 - Width() / 2, (screen.height - Height()) / 2, Width(), Height());

    for (ui::Panel* panel : {pnlCalledParty, pnlServices, pnlPayment}) {
        panel->SetParentColor(true);
        panel->SetBorderStyle(ui::BorderStyle::None);
    }
    // Panel1 only loses its border; unlike the three panels above, it is not switched to its
    // parent's colour.
    Panel1->SetBorderStyle(ui::BorderStyle::None);

    // The fields are underlined rather than framed.
    for (ui::Control* field : std::initializer_list<ui::Control*>{edDestPhones, meOrderDate, meOrderTime, cmbChannel})
        AddUnderline(*field);
    // Moving left by 2 and widening by 2 keeps the right edge in place: a box at 100, 80 wide,
    // goes to 98 and 82 wide. Once the region below cuts off the frame, the visible part starts at
    // 100 again.
    cmbChannel->SetBounds(cmbChannel->Left() - kComboFrame, cmbChannel->Top(), cmbChannel->Width() + kComboFrame,
                          cmbChannel->Height());
    // The width is read after the widening, so in that example the region runs from 2 to 80
    // across. Setting the region before the bounds would cut it to the old width.
    cmbChannel->SetWindowRegion({ui::Rect{kComboFrame, kComboFrame, cmbChannel->Width() - kComboFrame,
                                          cmbChannel->Height() - kComboFrame}});

    // The next control is passed by reference, which lets the exit handler replace it.
    SetExitHook(edDestPhones, [this](ui::WinControl& control, std::int32_t reason, ui::WinControl*& next) {
        edDestPhonesExit(control, reason, next);
    });
    // Date and time share one exit hook; meZakDur shares their key handler but gets no hook here.
    for (ui::MaskEdit* edit : {meOrderDate, meOrderTime})
        SetExitHook(edit, [this](ui::WinControl& control, std::int32_t reason, ui::WinControl*& next) {
            meOrderDateExit(control, reason, next);
        });

    // The added components need the translation and the screen's font too.
    TranslateForm(this);
    // With true, contained controls other than edits also drop 2 points when their replaced font
    // is above 9.
    ApplyScreenFontRule(*this, true);
}

// Only the trimmed copy is kept and no control changes. LoadFields passes the blank's display text
// through here, and GetBlankText hands the stored copy back.
void TfmServiceMTF::SetBlankText(const std::string& text) { BlankText = std::string(base::Trim(text)); }

void TfmServiceMTF::GetBlankText(std::string& text) { text = BlankText; }

// The cast is made anew on each call, so the result follows FCurrentBlank as it changes. Callers
// have to test for null: LoadFields answers it by resetting the fields, StoreFields by storing
// nothing more.
service::tServiceMTF* TfmServiceMTF::ServiceBlank() const {
    return dynamic_cast<service::tServiceMTF*>(FCurrentBlank);
}

const plugin::tFormClass& ServiceMTFFormClass() {
    // Built on the first call and shared by later ones, so the returned reference does not dangle
    // when the function returns.
    static const tMTFFormClass<TfmServiceMTF> form_class;
    return form_class;
}

}  // namespace pt::forms
