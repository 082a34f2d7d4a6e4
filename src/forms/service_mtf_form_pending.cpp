// Placeholder until the service blank's form is written.
#include <stdexcept>

#include "src/forms/service_mtf_form.h"

namespace pt::forms {

namespace {
// Because this never returns, a function with a result, such as ServiceBlank, can have the call as
// its whole body without a return statement.
[[noreturn]] void Pending() { throw std::logic_error("not built yet"); }
}  // namespace

// Unlike the methods below this does not throw through Pending. The application is handed on to
// the base, so a body added here must treat app as empty.
TfmServiceMTF::TfmServiceMTF(std::unique_ptr<ui::Application> app) : TfmCustomMTF(std::move(app)) {}
void TfmServiceMTF::FormCreate() { Pending(); }
void TfmServiceMTF::LoadFields() { Pending(); }
void TfmServiceMTF::ResetFields() { Pending(); }
void TfmServiceMTF::StoreFields() { Pending(); }
void TfmServiceMTF::UpdateMenu() { Pending(); }
void TfmServiceMTF::UpdateEnabledState() { Pending(); }
void TfmServiceMTF::SetBlankText(const std::string&) { Pending(); }
void TfmServiceMTF::GetBlankText(std::string&) { Pending(); }
void TfmServiceMTF::ShowTalkInfo() { Pending(); }
service::tServiceMTF* TfmServiceMTF::ServiceBlank() const { Pending(); }
void TfmServiceMTF::FormKeyDown(ui::Key&, ui::ShiftState) { Pending(); }
void TfmServiceMTF::edDestPhonesExit(ui::WinControl&, std::int32_t, ui::WinControl*&) { Pending(); }
void TfmServiceMTF::meOrderDateExit(ui::WinControl&, std::int32_t, ui::WinControl*&) { Pending(); }
void TfmServiceMTF::cmbChannelDropDown() { Pending(); }
void TfmServiceMTF::meOrderDateKeyDown(ui::WinControl&, ui::Key&, ui::ShiftState) { Pending(); }
void TfmServiceMTF::lbxSLNotesEnter() { Pending(); }
void TfmServiceMTF::lbxSLNotesExit() { Pending(); }
void TfmServiceMTF::lbxSLNotesKeyDown(ui::Key&, ui::ShiftState) { Pending(); }

const plugin::tFormClass& ServiceMTFFormClass() {
    // Built on the first call and kept until the program ends, so later calls return the same
    // object and a stored reference stays valid.
    static const tMTFFormClass<TfmServiceMTF> form_class;
    return form_class;
}

}  // namespace pt::forms
