#include "src/ui/win32/window_message_actions.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "src/platform/win32/wide_text.h"
#include "src/ui/application.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "src/ui/popup_menu.h"
#include "src/ui/win32/menu_commands.h"
#include "src/ui/win32/native_window.h"
#include "src/ui/win32/win32_backend.h"

namespace pt::ui::win32 {
namespace {

// Key messages' lParam: one repeat; Alt held (bit 29); a key going up (bits 30 and 31).
constexpr LPARAM kKeyDown = 1;
constexpr LPARAM kKeyUp = LPARAM(0xC0000001);
constexpr LPARAM kAltHeld = 0x20000000;

// The window procedures read Shift, Ctrl and Alt from the thread's keyboard state, as for
// keys the system delivers; the state is put back when the key is done.
class HeldKeys {
public:
    explicit HeldKeys(ShiftState shift) {
        GetKeyboardState(saved_);
        BYTE held[256];
        std::memcpy(held, saved_, sizeof held);
        Hold(held, shift & kShiftKey, {VK_SHIFT, VK_LSHIFT});
        Hold(held, shift & kCtrlKey, {VK_CONTROL, VK_LCONTROL});
        Hold(held, shift & kAltKey, {VK_MENU, VK_LMENU});
        SetKeyboardState(held);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    static void Hold(BYTE* state, bool down, std::initializer_list<int> keys) {
        for (int key : keys) state[key] = down ? BYTE(state[key] | 0x80) : BYTE(state[key] & ~0x80);
    }

    BYTE saved_[256] = {};
};

HWND WindowOf(WinControl& control) { return ToHwnd(control.Handle()); }

// Where the system sends keys: the window of the form's focused control, else the form's.
HWND KeyWindow(Form& form) {
    if (WinControl* focused = form.ActiveControl()) return WindowOf(*focused);
    return WindowOf(form);
}

WPARAM WideChar(char ch) {
    const std::wstring wide = platform::win32::ToWide(std::string(1, ch));
    return wide.empty() ? 0 : WPARAM(wide[0]);
}

void NotifyParent(HWND control, WORD code) {
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), LPARAM(control));
}

}  // namespace

void WindowMessageActions::InLine() const { backend_->SyncAll(); }

void WindowMessageActions::Focus(WinControl& control) const {
    InLine();
    SetFocus(WindowOf(control));
    InLine();
}

void WindowMessageActions::Type(Form& form, char ch) const {
    InLine();
    SendMessageW(KeyWindow(form), WM_CHAR, WideChar(ch), kKeyDown);
    InLine();
}

// The character goes to the window that had the key down, as the system's translation of
// the key sends it there; that window drops it when key down consumed the key.
void WindowMessageActions::PressKey(Form& form, Key key, ShiftState shift) const {
    if (App().MenuInLoop()) {
        KeyToMenu(key);
        return;
    }
    InLine();
    const HeldKeys held(shift);
    const bool alt = shift & kAltKey;
    const LPARAM flags = alt ? kAltHeld : 0;
    HWND window = KeyWindow(form);
    SendMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(key), kKeyDown | flags);
    const char ch = KeyChar(key, shift);
    if (ch && (alt || !(shift & kCtrlKey)))
        SendMessageW(window, alt ? WM_SYSCHAR : WM_CHAR, WideChar(ch), kKeyDown | flags);
    SendMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, WPARAM(key), kKeyUp | flags);
    InLine();
}

// The system's menu loop takes the keys from the thread's queue, whichever window they are
// posted to, and acts on key down; the rest of a key would reach the form once the menu is
// gone.
void WindowMessageActions::KeyToMenu(Key key) const {
    PostMessageW(static_cast<HWND>(backend_->MenuOwner()), WM_KEYDOWN, WPARAM(key), kKeyDown);
}

void WindowMessageActions::AltChar(Form& form, char ch) const {
    InLine();
    const HeldKeys held(kAltKey);
    SendMessageW(KeyWindow(form), WM_SYSCHAR, WideChar(ch), kKeyDown | kAltHeld);
    InLine();
}

void WindowMessageActions::Click(WinControl& window, Point client) const {
    InLine();
    HWND target = WindowOf(window);
    const LPARAM at = MAKELPARAM(client.x, client.y);
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The press may have closed the window (a click that ends a form).
    if (IsWindow(target)) SendMessageW(target, WM_LBUTTONUP, 0, at);
    InLine();
}

void WindowMessageActions::Press(Button& button) const {
    Click(button, {button.ClientSize().width / 2, button.ClientSize().height / 2});
}

void WindowMessageActions::ChooseMenuItem(MenuItem& item) const {
    if (App().MenuInLoop()) {
        backend_->ChooseInMenu(item);
        return;
    }
    Form* form = FormOfMenuItem(item);
    const unsigned command = MenuCommandOf(item);
    if (!form || command == 0) {
        UserActions::ChooseMenuItem(item);
        return;
    }
    InLine();
    SendMessageW(WindowOf(*form), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    InLine();
}

void WindowMessageActions::CloseBox(Form& form) const {
    InLine();
    SendMessageW(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    InLine();
}

void WindowMessageActions::Select(Control& control, int index) const {
    auto* list = dynamic_cast<ListBox*>(&control);
    auto* combo = dynamic_cast<ComboBox*>(&control);
    if (!list && !combo) {
        UserActions::Select(control, index);
        return;
    }
    InLine();
    HWND window = list ? WindowOf(*list) : WindowOf(*combo);
    if (list) {
        SendMessageW(window, LB_SETCURSEL, WPARAM(index), 0);
        NotifyParent(window, LBN_SELCHANGE);
    } else {
        SendMessageW(window, CB_SETCURSEL, WPARAM(index), 0);
        NotifyParent(window, CBN_SELCHANGE);
    }
    InLine();
}

}  // namespace pt::ui::win32
