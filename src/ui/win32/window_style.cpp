/*
 * Chooses the window class and style bits for a control, and registers the two classes that are
 * not standard ones. StyleOf tests the control's type with dynamic_cast, leaves forms and edits to
 * their helpers, and gives any type it does not name a container window. RegisterOwnClasses and
 * UnregisterOwnClasses share one count; a window of kFormClass or kContainerClass can be created
 * only while that count is above zero.
 */
#include "src/ui/win32/window_style.h"

#include <windows.h>

#include "src/platform/win32/own_module.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "src/ui/memo.h"
#include "src/ui/rich_edit.h"
#include "src/ui/win32/rich_edit_view.h"

namespace pt::ui::win32 {
namespace {

// Typing, carets and selections are the framework's; the edit only shows them.
WindowStyle EditStyle(const CustomEdit& edit) {
    unsigned long style = WS_TABSTOP | ES_AUTOHSCROLL;
    if (auto* memo = dynamic_cast<const Memo*>(&edit)) {
        // Replaces the single-line style instead of adding to it, so that ES_AUTOHSCROLL is gone
        // unless the next line puts it back.
        style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
        // A multiline edit wraps at its right edge unless it has ES_AUTOHSCROLL, so this bit is
        // what turns wrapping off.
        if (!memo->WordWrap()) style |= ES_AUTOHSCROLL;
    }
    if (edit.ReadOnly()) style |= ES_READONLY;
    const unsigned long exStyle = edit.GetBorderStyle() == BorderStyle::Single ? WS_EX_CLIENTEDGE : 0;
    // Lines in their own styles need the rich edit control (rich_edit_view.h).
    const wchar_t* kind = dynamic_cast<const RichEdit*>(&edit) ? kRichEditClass : L"EDIT";
    return {kind, style, exStyle, false};
}

// WS_CLIPCHILDREN in each style keeps the form's own painting from running over its child windows.
WindowStyle FormStyle(const Form& form) {
    switch (form.GetFormBorderStyle()) {
    case FormBorderStyle::None:
        return {kFormClass, WS_POPUP | WS_CLIPCHILDREN, 0, true};
    case FormBorderStyle::Single:
        return {kFormClass, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, true};
    case FormBorderStyle::Dialog:
        return {kFormClass, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN,
                WS_EX_DLGMODALFRAME, true};
    // Sizeable shares the return after the switch, which also answers for a value outside the
    // enum.
    case FormBorderStyle::Sizeable:
        break;
    }
    return {kFormClass, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, 0, true};
}

}  // namespace

WindowStyle StyleOf(const WinControl& control) {
    if (auto* form = dynamic_cast<const Form*>(&control)) return FormStyle(*form);
    if (auto* edit = dynamic_cast<const CustomEdit*>(&control)) return EditStyle(*edit);
    if (dynamic_cast<const Button*>(&control)) return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, false};
    // BS_RADIOBUTTON, unlike BS_AUTORADIOBUTTON, does not change its mark on a click, so the mark
    // has to be set from the control's state.
    if (dynamic_cast<const RadioButton*>(&control)) return {L"BUTTON", WS_TABSTOP | BS_RADIOBUTTON, 0, false};
    if (auto* combo = dynamic_cast<const ComboBox*>(&control)) {
        const unsigned long kind = combo->Style() == ComboStyle::DropDownList ? CBS_DROPDOWNLIST
                                   : combo->Style() == ComboStyle::Simple     ? CBS_SIMPLE
                                                                              : CBS_DROPDOWN;
        return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | kind | CBS_AUTOHSCROLL, 0, false};
    }
    if (auto* list = dynamic_cast<const ListBox*>(&control)) {
        const unsigned long exStyle = list->GetBorderStyle() == BorderStyle::Single ? WS_EX_CLIENTEDGE : 0;
        // Without LBS_NOTIFY the list would not send its parent LBN_SELCHANGE, and RouteCommand
        // would not learn of a selection. LBS_NOINTEGRALHEIGHT keeps the height as given instead
        // of cutting it to whole items.
        unsigned long style = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS;
        // No standard list draws check marks: its parent draws each item (window_painter).
        if (dynamic_cast<const CheckListBox*>(list)) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
        return {L"LISTBOX", style, exStyle, false};
    }
    return {kContainerClass, WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, true};
}

namespace {

// Classes belong to the process, backends to applications: the classes go when the last
// backend does, so that a module unloaded and loaded again never finds its old procedure.
int registrations = 0;

}  // namespace

bool RegisterOwnClasses(void* procedure) {
    // Only the first call registers; later ones just raise the count.
    if (registrations++ > 0) return true;
    for (const wchar_t* name : {kFormClass, kContainerClass}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = reinterpret_cast<WNDPROC>(procedure);
        // UnregisterOwnClasses must name the same module, as a class is found by its name and
        // module together.
        wc.hInstance = platform::win32::OwnModule();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        wc.lpszClassName = name;
        if (!RegisterClassExW(&wc)) {
            // The count is 1 here, so this call brings it back to 0 and removes a class registered
            // before the failure. The caller must not unregister again for a failed call.
            UnregisterOwnClasses();
            return false;
        }
    }
    return true;
}

void UnregisterOwnClasses() {
    // A call at zero does nothing, so the count cannot go negative.
    if (registrations == 0 || --registrations > 0) return;
    // Windows refuses to remove a class that still has windows, so they must be destroyed before
    // the last call.
    for (const wchar_t* name : {kFormClass, kContainerClass}) UnregisterClassW(name, platform::win32::OwnModule());
}

}  // namespace pt::ui::win32
