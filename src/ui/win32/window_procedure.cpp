// The window procedure of every window the native backend makes: input goes to the
// framework through WindowInput, the framework's state comes back to the windows after it.
// Keys and characters never reach a standard control's own procedure: the framework edits
// the texts and moves the carets, and the edit shows what it did.
#include <windows.h>

#include <string>

#include "src/platform/win32/wide_text.h"
#include "src/ui/application.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "src/ui/popup_menu.h"
#include "src/ui/window_input.h"
#include "src/ui/win32/menu_commands.h"
#include "src/ui/win32/native_window.h"
#include "src/ui/win32/rich_edit_view.h"
#include "src/ui/win32/window_painter.h"

namespace pt::ui::win32 {
namespace {

ShiftState CurrentShift(bool alt) {
    ShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftKey;
    if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlKey;
    if (alt || GetKeyState(VK_MENU) < 0) shift |= kAltKey;
    return shift;
}

// The Windows-1251 character a character message carries; 0 when it has none.
char CharOf(WPARAM wParam) {
    const wchar_t wide = wchar_t(wParam);
    const std::string narrow = platform::win32::FromWide(std::wstring_view(&wide, 1));
    if (narrow.size() != 1 || (narrow[0] == '?' && wide != L'?')) return 0;
    return narrow[0];
}

Point ClientPoint(LPARAM lParam) { return {short(LOWORD(lParam)), short(HIWORD(lParam))}; }

Point ClientCentre(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {int(r.right / 2), int(r.bottom / 2)};
}

}  // namespace

struct WindowProcedureAccess {
    static LRESULT Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        Win32Backend::NativeWindow* native = NativeWindowOf(window);
        if (!native) {
            if (msg == kSyncMessage) RunPostedSync(window);
            if (msg == WM_TIMER && wParam == kMenuTurnTimer) RunMenuTurn(window);
            return DefWindowProcW(window, msg, wParam, lParam);
        }
        const WNDPROC original = native->original;
        Win32Backend& backend = *native->backend;
        if (msg == WM_NCDESTROY) {
            const LRESULT result = Default(original, window, msg, wParam, lParam);
            backend.Forget(window);
            return result;
        }
        std::intptr_t result = 0;
        try {
            if (backend.Route(*native, msg, wParam, lParam, result)) return result;
        } catch (...) {
            backend.KeepFailure();
            return 0;
        }
        // What the framework did may have destroyed the window.
        if (NativeWindowOf(window) != native) return 0;
        return Default(original, window, msg, wParam, lParam);
    }

    // The parking window carries its backend for the syncs it posts to itself.
    static void RunPostedSync(HWND parking) {
        auto* backend = static_cast<Win32Backend*>(GetPropW(parking, kBackendProperty));
        if (!backend) return;
        try {
            backend->SyncAll();
        } catch (...) {
            backend->KeepFailure();
        }
    }

    static void RunMenuTurn(HWND parking) {
        if (auto* backend = static_cast<Win32Backend*>(GetPropW(parking, kBackendProperty))) backend->MenuTurn();
    }

    static LRESULT Default(WNDPROC original, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        return original ? CallWindowProcW(original, window, msg, wParam, lParam)
                        : DefWindowProcW(window, msg, wParam, lParam);
    }
};

LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowProcedureAccess::Dispatch(window, msg, wParam, lParam);
}

bool Win32Backend::Route(NativeWindow& native, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam,
                         std::intptr_t& result) {
    if (!app_) return false;
    const WindowInput input(*app_);
    HWND window = native.hwnd;
    const std::uint32_t handle = ToHandle(window);
    WinControl& control = *native.control;
    const bool ownClass = native.original == nullptr;
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: {
        const bool taken = RouteKey(native, msg, wParam);
        SyncAll();
        return taken;
    }
    case WM_SETFOCUS:
        if (mirroring_ == 0) input.FocusMoved(handle);
        return false;  // the control's own procedure shows its caret
    case WM_LBUTTONDOWN:
        if (dynamic_cast<Button*>(&control) || dynamic_cast<RadioButton*>(&control)) return false;  // BN_CLICKED
        if (auto* checks = dynamic_cast<CheckListBox*>(&control); checks && ToggleMarkAt(window, *checks, lParam)) {
            SyncAll();
            if (NativeWindowOf(window) != &native) return true;  // the handler took the list away
        }
        if (dynamic_cast<CustomEdit*>(&control) || dynamic_cast<ListBox*>(&control) ||
            dynamic_cast<ComboBox*>(&control)) {
            input.FocusMoved(handle);
            return false;  // the caret or the item under the mouse: read back when it is done
        }
        input.Click(handle, ClientPoint(lParam), MouseButton::Left);
        SyncAll();
        return true;
    case WM_LBUTTONUP:
        if (auto* edit = dynamic_cast<CustomEdit*>(&control)) {
            result = WindowProcedureAccess::Default(native.original, window, msg, wParam, lParam);
            DWORD shownFrom = 0, shownTo = 0;
            SendMessageW(window, EM_GETSEL, WPARAM(&shownFrom), LPARAM(&shownTo));
            int from = int(shownFrom), to = int(shownTo);
            if (dynamic_cast<RichEdit*>(edit)) {
                const std::string text = edit->EditText();
                from = FromControlPosition(text, from);
                to = FromControlPosition(text, to);
            }
            edit->SetSelStart(from);
            edit->SetSelLength(to - from);
            return true;
        }
        return false;
    case WM_RBUTTONUP:
        input.Click(handle, ClientPoint(lParam), MouseButton::Right);
        SyncAll();
        return true;
    case WM_COMMAND:
        if (!RouteCommand(native, wParam, lParam)) return false;
        SyncAll();
        return true;
    case WM_CLOSE:
        input.CloseBox(handle);
        SyncAll();
        return true;  // the framework hides or ends the form; the window stays its view
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) return false;
        if (mirroring_ == 0) input.Activated(handle);
        // The focus goes back to the form's active control, not to the form's window.
        if (Form* form = app_->FormByHandle(handle); form && form->ActiveControl())
            if (void* focused = WindowOf(*form->ActiveControl())) SetFocus(static_cast<HWND>(focused));
        return true;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (mirroring_ == 0 && dynamic_cast<Form*>(&control) && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
            RECT r{};
            GetWindowRect(window, &r);
            input.Moved(handle, Rect{int(r.left), int(r.top), int(r.right), int(r.bottom)});
        }
        return false;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        return ColorChild(native, wParam, lParam, result);
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const NativeWindow* child = NativeWindowOf(item->hwndItem);
        const auto* checks = child && child->backend == this ? dynamic_cast<const CheckListBox*>(child->control) : nullptr;
        if (!checks) return false;
        PaintCheckListItem(*item, *checks, measure_);
        result = TRUE;
        return true;
    }
    case WM_ERASEBKGND:
        if (!ownClass) return false;
        EraseBackground(reinterpret_cast<HDC>(wParam), window, control, measure_);
        result = 1;
        return true;
    case WM_PAINT:
        if (!ownClass) return false;
        PaintWindow(window, control, measure_);
        return true;
    default:
        return false;
    }
}

// The control's colours on its window: its font's colour on its own. A disabled control keeps
// the system's gray. A combo box's own edit and list ask the combo box.
bool Win32Backend::ColorChild(NativeWindow& native, std::uintptr_t wParam, std::intptr_t lParam,
                              std::intptr_t& result) {
    const NativeWindow* child = NativeWindowOf(reinterpret_cast<HWND>(lParam));
    if (!child && dynamic_cast<ComboBox*>(native.control)) child = &native;
    if (!child || child->backend != this || !child->control->Enabled()) return false;
    const WinControl& control = *child->control;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, COLORREF(measure_.ResolveColor(control.GetFont().color)));
    SetBkColor(dc, COLORREF(measure_.ResolveColor(control.GetColor())));
    result = reinterpret_cast<std::intptr_t>(measure_.BrushOf(control.GetColor()));
    return true;
}

// A press on an item's mark selects the item and toggles its mark, as the framework's own
// press does; the list's own procedure then tells of the selection. True when toggled.
bool Win32Backend::ToggleMarkAt(void* window, CheckListBox& list, std::intptr_t lParam) {
    const Point at = ClientPoint(lParam);
    if (at.x >= CheckListBox::kCheckBoxWidth) return false;
    const LRESULT hit = SendMessageW(static_cast<HWND>(window), LB_ITEMFROMPOINT, 0, lParam);
    if (HIWORD(hit) != 0) return false;  // below the last item
    // The item is the selected one by the time its mark's handler runs, as in the framework.
    list.SetItemIndex(int(LOWORD(hit)));
    list.ToggleByUser(int(LOWORD(hit)));
    return true;
}

bool Win32Backend::RouteKey(NativeWindow& native, unsigned msg, std::uintptr_t wParam) {
    const WindowInput input(*app_);
    HWND window = native.hwnd;
    const std::uint32_t handle = ToHandle(window);
    const bool system = msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_SYSCHAR;
    const auto alive = [&] { return NativeWindowOf(window) == &native; };
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        native.dropChar = false;
        const bool taken = input.KeyDown(handle, Key(wParam), CurrentShift(system));
        if (alive()) native.dropChar = taken;
        // Alt+F4 and the system menu's keys stay the system's when the framework left them.
        return taken || !system;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The character of a key comes between its key down and key up.
        native.dropChar = false;
        return input.KeyUp(handle, Key(wParam), CurrentShift(system)) || !system;
    case WM_CHAR:
    case WM_SYSCHAR: {
        if (native.dropChar) {
            native.dropChar = false;
            return true;
        }
        const char ch = CharOf(wParam);
        if (ch == 0) return !system;
        return (system ? input.SysChar(handle, ch) : input.Char(handle, ch)) || !system;
    }
    default:
        return false;
    }
}

bool Win32Backend::RouteCommand(NativeWindow& window, std::uintptr_t wParam, std::intptr_t lParam) {
    HWND child = reinterpret_cast<HWND>(lParam);
    // A menu's command to its form: the item with that number (menu_commands.h).
    if (!child && HIWORD(wParam) == 0) {
        auto* form = dynamic_cast<Form*>(window.control);
        MenuItem* item = form ? MenuItemOfCommand(*form, LOWORD(wParam)) : nullptr;
        return item && WindowInput(*app_).MenuCommand(*item);
    }
    NativeWindow* native = child ? NativeWindowOf(child) : nullptr;
    if (!native || native->backend != this) return false;
    const WindowInput input(*app_);
    WinControl& control = *native->control;
    const WORD code = HIWORD(wParam);
    if (auto* list = dynamic_cast<ListBox*>(&control)) {
        if (code != LBN_SELCHANGE) return false;
        list->SelectByUser(int(SendMessageW(child, LB_GETCURSEL, 0, 0)));
        return true;
    }
    if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
        if (code != CBN_SELCHANGE) return false;
        combo->SelectByUser(int(SendMessageW(child, CB_GETCURSEL, 0, 0)));
        return true;
    }
    if (code != BN_CLICKED) return false;
    input.Click(ToHandle(child), ClientCentre(child), MouseButton::Left);
    return true;
}

}  // namespace pt::ui::win32
