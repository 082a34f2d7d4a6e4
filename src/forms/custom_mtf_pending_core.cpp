// Placeholder until the core of the base form is written; every operation raises.
#include <stdexcept>

#include "src/forms/custom_mtf_form.h"
#include "src/blank/rmt_blank.h"

namespace pt::forms {

namespace {
// Being noreturn, it lets the non-void operations below end without a return statement; their
// caller gets std::logic_error instead of a value.
[[noreturn]] void Pending() { throw std::logic_error("not built yet"); }
}  // namespace

// The application moves into the tFormApplication base first, because ui::Form is constructed with
// a reference to OwnedApplication. This relies on tFormApplication standing before ui::Form in the
// class's list of bases, which sets the order of construction.
TfmCustomMTF::TfmCustomMTF(std::unique_ptr<ui::Application> app)
    : tFormApplication(std::move(app)), ui::Form(*OwnedApplication) {}
// Defined where rmt_blank.h is included, so a blank owned through a unique_ptr member is deleted
// with its full type known.
TfmCustomMTF::~TfmCustomMTF() = default;
void TfmCustomMTF::FormCreate() { Pending(); }
void TfmCustomMTF::ShowBlankRecord(std::optional<std::string_view>) { Pending(); }
// The qualified name reaches the base version; a plain Hide() would call itself without end.
void TfmCustomMTF::Hide() { ui::Form::Hide(); }
pt_handle TfmCustomMTF::GetWindowHandle() { Pending(); }
bool TfmCustomMTF::IsVisible() const { return Visible(); }
// A negative value is stored as zero: -1 becomes 0, 2 stays 2.
void TfmCustomMTF::SetUpdateCount(std::int32_t value) { FUpdateCount = value < 0 ? 0 : value; }
void TfmCustomMTF::BindBlank(blank::tRMTBlank*) { Pending(); }
plugin::tScreenPoint TfmCustomMTF::GetContentOrigin() { Pending(); }
std::unique_ptr<blank::tRMTBlank> TfmCustomMTF::CreateViewBlank() { Pending(); }
void TfmCustomMTF::FormActivated() {}
bool TfmCustomMTF::IsEditModified(ui::Control*) { Pending(); }
void TfmCustomMTF::ClearControls() { Pending(); }
void TfmCustomMTF::ShowHistory(const blank::tBlankHistory*) { Pending(); }
void TfmCustomMTF::LoadFields() { Pending(); }
void TfmCustomMTF::BlankShown(std::int32_t) {}
void TfmCustomMTF::ResetFields() {}
void TfmCustomMTF::RefreshView() { Pending(); }
void TfmCustomMTF::StoreFields() { Pending(); }
void TfmCustomMTF::RefreshViewAndMenu() { Pending(); }
void TfmCustomMTF::ShowSourceSymbol() { Pending(); }
void TfmCustomMTF::UpdateMenu() {}
void TfmCustomMTF::UpdateEnabledState() { Pending(); }
plugin::tRMTSession* TfmCustomMTF::GetBlankSession() { Pending(); }
std::string TfmCustomMTF::GetScreenSuffix() { Pending(); }
void TfmCustomMTF::AddUnderline(ui::Control&) { Pending(); }
void TfmCustomMTF::FormActivate() { Pending(); }
void TfmCustomMTF::FormDeactivate() { Pending(); }
void TfmCustomMTF::FormHide() { Pending(); }
void TfmCustomMTF::FormShow() { Pending(); }
void TfmCustomMTF::BlankMenuPopup() { Pending(); }
void TfmCustomMTF::tbsPagesClick() { Pending(); }

}  // namespace pt::forms
