// Placeholder until the commands, keys and exit hooks of the base form are written.
#include <stdexcept>

#include "src/forms/custom_mtf_form.h"

namespace pt::forms {

namespace {
// As it never returns, the bool and integer functions that call it need no return value.
[[noreturn]] void Pending() { throw std::logic_error("not built yet"); }
}  // namespace

// The qualifier sends the call to the base form and keeps it from coming back to this function.
bool TfmCustomMTF::SetFocusedControl(ui::WinControl* control) { return ui::Form::SetFocusedControl(control); }
void TfmCustomMTF::ArchiveBlank() { Pending(); }
void TfmCustomMTF::AnnulOrder() { Pending(); }
void TfmCustomMTF::PostponeOrder() { Pending(); }
void TfmCustomMTF::ExecuteOrder() { Pending(); }
void TfmCustomMTF::DuplicateBlank() { Pending(); }
bool TfmCustomMTF::SetExitHook(ui::WinControl*, tExitProc) { Pending(); }
void TfmCustomMTF::RunExitHook(ui::WinControl*, std::int32_t, ui::WinControl*&) { Pending(); }
std::int32_t TfmCustomMTF::ParseDuration(std::string_view) { Pending(); }
bool TfmCustomMTF::HandleAccelerator(ui::WinControl&, char) { Pending(); }
// Unlike the operations that raise, this handler and the next two hand their input to the base
// form and return its answer.
bool TfmCustomMTF::DialogKey(ui::Key key, ui::ShiftState shift) { return ui::Form::DialogKey(key, shift); }
bool TfmCustomMTF::HandleSysChar(char ch) { return ui::Form::HandleSysChar(ch); }
bool TfmCustomMTF::HandleMessage(ui::WindowMessage& message) { return ui::Form::HandleMessage(message); }
// The key is left as it came; setting it to 0 would mark it as consumed.
void TfmCustomMTF::FormKeyDown(ui::Key&, ui::ShiftState) {}
void TfmCustomMTF::FormKeyUp(ui::Key&, ui::ShiftState) {}
void TfmCustomMTF::ReturnToOpenQueue() { Pending(); }
void TfmCustomMTF::AttachCurrentCall(char) { Pending(); }

}  // namespace pt::forms
