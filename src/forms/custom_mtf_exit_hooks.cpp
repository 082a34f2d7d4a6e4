// Exit hooks: what a payment type's form runs when the focus leaves one of its controls,
// keyed by the control's window handle (never reused within the application).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "src/forms/custom_mtf_form.h"

namespace pt::forms {

namespace {

// The control's identity in ExitHooks: its window handle as 8 hexadecimal digits.
std::string HookKey(const ui::WinControl& control) {
    char key[9];
    std::snprintf(key, sizeof key, "%08X", unsigned(control.Handle()));
    return key;
}

tExitProcHolder* HolderAt(const base::StringList& hooks, int index) {
    return reinterpret_cast<tExitProcHolder*>(hooks.Object(index));
}

}  // namespace

bool TfmCustomMTF::SetFocusedControl(ui::WinControl* control) {
    if (!ui::Form::SetFocusedControl(control)) return false;
    ui::WinControl* left = LastFocused;
    if (left && left != ActiveControl()) {
        ui::WinControl* next = nullptr;
        RunExitHook(left, EXIT_LEFT, next);
    }
    LastFocused = ActiveControl();
    return true;
}

bool TfmCustomMTF::SetExitHook(ui::WinControl* control, tExitProc hook) {
    // A control outside an application has no handle to tell it from the others.
    if (!control || !hook || control->Handle() == 0) return false;
    auto holder = std::make_unique<tExitProcHolder>(std::move(hook));
    const std::string key = HookKey(*control);
    int index = ExitHooks.IndexOf(key);
    if (index < 0) index = ExitHooks.Add(key);
    else delete HolderAt(ExitHooks, index);
    ExitHooks.SetObject(index, reinterpret_cast<std::intptr_t>(holder.release()));
    return true;
}

void TfmCustomMTF::RunExitHook(ui::WinControl* control, std::int32_t reason, ui::WinControl*& next) {
    if (!control) return;
    const int index = ExitHooks.IndexOf(HookKey(*control));
    if (index >= 0) {
        // A copy: the hook may replace itself.
        const tExitProc hook = HolderAt(ExitHooks, index)->Proc;
        try {
            hook(*control, reason, next);
        } catch (...) {
            // A failing hook must not stop the focus change or the command around it.
        }
    }
    if (control == LastFocused) LastFocused = nullptr;
}

void TfmCustomMTF::KeepExitHookArmed(ui::WinControl* control) {
    if (control && control == ActiveControl()) LastFocused = control;
}

void TfmCustomMTF::Notification(ui::Component& removed) {
    if (LastFocused && static_cast<ui::Component*>(LastFocused) == &removed) LastFocused = nullptr;
    ui::Form::Notification(removed);
}

}  // namespace pt::forms
