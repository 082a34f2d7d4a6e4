// The blank form's keyboard: the form's own keys, the keys it offers to the host, Tab and
// Enter with the exit hooks, Alt+character and the host's page-turning message.
//
// Order of the keys: the framework runs the form's OnKeyDown (key preview) before the
// shortcuts of the popup menu (src/ui/form.h), so FormKeyDown sees every key first. Esc,
// the shortcut of "В очередь открытых", therefore only hides the form and never returns
// the blank to the open queue; the other shortcuts reach the menu after the host has
// declined them.
#include <cstdint>

#include "src/forms/custom_mtf_form.h"
#include "src/plugin/host_requests.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/tab_set.h"

namespace pt::forms {

namespace {

// The shift state bits the host knows (Shift, Alt, Ctrl, mouse buttons, double click).
constexpr std::int32_t kHostShiftBits = 0x7F;

bool IsFunctionKey(ui::Key key) { return key >= ui::keys::kF1 && key <= ui::keys::kF24; }

// Offers the key to the host; consumed (0) when the host handled it. The host may put
// another key in its place.
void OfferToHost(ui::Key& key, ui::ShiftState shift) {
    std::uint16_t code = key;
    const bool handled = plugin::ForwardKey(code, std::int32_t(shift) & kHostShiftBits);
    key = handled ? ui::Key(0) : code;
}

// The tab after (or before) `index` among `count`, wrapping at both ends.
int NeighbourTab(int index, int count, bool forward) {
    if (index < 0) return forward ? 0 : count - 1;
    return forward ? (index + 1) % count : (index + count - 1) % count;
}

}  // namespace

void TfmCustomMTF::FormKeyDown(ui::Key& key, ui::ShiftState shift) {
    switch (key) {
        case ui::keys::kEscape:
            BindBlank(nullptr);
            key = 0;
            return;
        case ui::keys::kPause:
        case ui::keys::kApps:
            if (FCurrentBlank) {
                const ui::Rect header = pnlHeader->ScreenBounds();
                BlankMenu->Popup({header.left, header.bottom});
            }
            key = 0;
            return;
        case ui::keys::kMenu:
            key = 0;
            return;
        default:
            break;
    }
    if (IsFunctionKey(key)) OfferToHost(key, shift);
    // An F-key the host declined is offered once more here.
    if (key != 0 && !(shift & ui::kAltKey)) OfferToHost(key, shift);
}

void TfmCustomMTF::FormKeyUp(ui::Key& key, ui::ShiftState) {
    // Releasing Alt must never open a menu.
    if (key == ui::keys::kMenu) key = 0;
}

bool TfmCustomMTF::DialogKey(ui::Key key, ui::ShiftState shift) {
    if (key != ui::keys::kTab && key != ui::keys::kReturn) return ui::Form::DialogKey(key, shift);
    ui::WinControl* active = ActiveControl();
    // A control that keeps the key for itself (a memo that wants tabs or returns) never
    // sees it as a dialog key.
    if (active && active->WantsKey(key, shift)) return false;
    LastFocused = nullptr;
    if (!active || !active->CanFocus()) return ui::Form::DialogKey(key, shift);

    ui::WinControl* next = nullptr;
    RunExitHook(active, EXIT_NAVIGATION, next);
    const bool tab = key == ui::keys::kTab;
    if (tab) next = nullptr;  // only Enter follows the hook's choice
    if (next && next->ParentForm() == this && next->CanFocus()) {
        SetFocusedControl(next);
        return true;
    }
    ui::WinControl* current = ActiveControl();
    const bool forward = !tab || !(shift & ui::kShiftKey);
    ui::WinControl* following = FindNextControl(current, forward, true, false);
    if (following && following != current) SetFocusedControl(following);
    KeepExitHookArmed(active);
    return true;
}

bool TfmCustomMTF::HandleSysChar(char ch) {
    HandleAccelerator(*this, ch);
    // The framework's own Alt handling (menus, beeps) never runs on the blank form.
    return true;
}

bool TfmCustomMTF::HandleMessage(ui::WindowMessage& message) {
    if (message.msg != WM_NEXTPAGE) return ui::Form::HandleMessage(message);
    const int count = tbsPages->Tabs().Count();
    if (count >= 2) tbsPages->SelectByUser(NeighbourTab(tbsPages->TabIndex(), count, message.wParam == 0));
    message.result = 0;
    return true;
}

}  // namespace pt::forms
