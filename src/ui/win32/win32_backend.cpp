#include "src/ui/win32/win32_backend.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "src/platform/clock.h"
#include "src/platform/win32/own_module.h"
#include "src/platform/win32/wide_text.h"
#include "src/ui/application.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/button.h"
#include "src/ui/list_box.h"
#include "src/ui/popup_menu.h"
#include "src/ui/rich_edit.h"
#include "src/ui/shortcut_text.h"
#include "src/ui/ui_error.h"
#include "src/ui/window_input.h"
#include "src/ui/win32/native_window.h"
#include "src/ui/win32/rich_edit_view.h"
#include "src/ui/win32/window_message_actions.h"
#include "src/ui/win32/window_style.h"

namespace pt::ui::win32 {
namespace {

using platform::win32::FromWide;
using platform::win32::ToWide;

// The text the window shows: an edit's as shown (masks' literals), a list's none.
std::string TextOf(const WinControl& control) {
    if (auto* edit = dynamic_cast<const CustomEdit*>(&control)) return edit->EditText();
    if (dynamic_cast<const ListBox*>(&control) || dynamic_cast<const ComboBox*>(&control)) return {};
    return control.Text();
}

std::wstring WindowText(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

// True when the text changed.
bool SetTextIfChanged(HWND window, const std::wstring& text) {
    if (WindowText(window) == text) return false;
    SetWindowTextW(window, text.c_str());
    return true;
}

// The list's items as the window has them, replaced when they differ from the framework's.
template <UINT Count, UINT TextLength, UINT GetText, UINT Reset, UINT Add>
void SyncItems(HWND window, const Strings& items) {
    const int count = int(SendMessageW(window, Count, 0, 0));
    bool same = count == items.Count();
    for (int i = 0; same && i < count; ++i) {
        std::wstring text(std::size_t(std::max<LRESULT>(SendMessageW(window, TextLength, WPARAM(i), 0), 0)) + 1, L'\0');
        text.resize(std::size_t(std::max<LRESULT>(SendMessageW(window, GetText, WPARAM(i), LPARAM(text.data())), 0)));
        same = text == ToWide(items[i]);
    }
    if (same) return;
    SendMessageW(window, Reset, 0, 0);
    for (int i = 0; i < items.Count(); ++i) SendMessageW(window, Add, 0, LPARAM(ToWide(items[i]).c_str()));
}

HWND ParkingWindow() {
    // A hidden top-level window of the container class: windows of controls without a
    // parent wait in it.
    return CreateWindowExW(0, kContainerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           platform::win32::OwnModule(), nullptr);
}

struct WindowsBelow {
    HWND dialog;
    HWND parking;
    std::vector<void*>* disabled;
};

BOOL CALLBACK DisableBelow(HWND window, LPARAM context) {
    auto* below = reinterpret_cast<WindowsBelow*>(context);
    if (window != below->dialog && window != below->parking && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        below->disabled->push_back(window);
    }
    return TRUE;
}

// Marks the backend's own changes, so that the messages they cause are not taken for input.
class Mirroring {
public:
    explicit Mirroring(int& depth) : depth_(depth) { ++depth_; }
    ~Mirroring() { --depth_; }
    Mirroring(const Mirroring&) = delete;
    Mirroring& operator=(const Mirroring&) = delete;

private:
    int& depth_;
};

}  // namespace

Win32Backend::Win32Backend(WaitMode mode) : mode_(mode), richEdit_(LoadLibraryW(kRichEditLibrary)) {
    if (!RegisterOwnClasses(reinterpret_cast<void*>(&WindowProcedure)))
    {
        if (richEdit_) FreeLibrary(static_cast<HMODULE>(richEdit_));
        throw UiError("the window classes cannot be registered: error " + std::to_string(GetLastError()));
    }
    parking_ = ParkingWindow();
    if (!parking_) {
        UnregisterOwnClasses();
        if (richEdit_) FreeLibrary(static_cast<HMODULE>(richEdit_));
        throw UiError("the parking window cannot be made: error " + std::to_string(GetLastError()));
    }
    SetPropW(static_cast<HWND>(parking_), kBackendProperty, this);
}

Win32Backend::~Win32Backend() {
    // Windows still here belong to controls that outlive the application's forms: they go
    // now, without calling back into a backend that is going, and none is left behind with
    // a window procedure in a module that may be unloaded next.
    std::vector<HWND> left;
    for (auto& [window, native] : windows_) {
        RemovePropW(static_cast<HWND>(window), kNativeWindowProperty);
        if (native->original)
            SetWindowLongPtrW(static_cast<HWND>(window), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native->original));
        left.push_back(static_cast<HWND>(window));
    }
    windows_.clear();
    byControl_.clear();
    for (HWND window : left)
        if (IsWindow(window)) DestroyWindow(window);
    RemovePropW(static_cast<HWND>(parking_), kBackendProperty);
    DestroyWindow(static_cast<HWND>(parking_));
    UnregisterOwnClasses();
    if (richEdit_) FreeLibrary(static_cast<HMODULE>(richEdit_));
}

bool Win32Backend::HasWindow(const WinControl& control) const { return WindowOf(control) != nullptr; }

void* Win32Backend::WindowOf(const WinControl& control) const {
    const auto found = byControl_.find(&control);
    return found == byControl_.end() ? nullptr : found->second;
}

void* Win32Backend::ParentWindowOf(WinControl& control) {
    WinControl* parent = control.Parent();
    if (!parent) return parking_;
    if (void* made = WindowOf(*parent)) return made;
    // Parents first: the parent's window is made now (and with it this one's, which its
    // making skips while this one is being made).
    parent->Handle();
    if (void* made = WindowOf(*parent)) return made;
    return parking_;
}

std::uint32_t Win32Backend::MakeWindow(WinControl& control) {
    const WindowStyle kind = StyleOf(control);
    const bool form = dynamic_cast<Form*>(&control) != nullptr;
    HWND parent = form ? ToHwnd(owner_) : static_cast<HWND>(ParentWindowOf(control));
    if (form && parent && !IsWindow(parent)) parent = nullptr;  // the host's window went
    DWORD style = kind.style | (form ? 0 : WS_CHILD);
    // A form is shown without being activated; activation is the framework's to ask for.
    if (control.Visible() && !form) style |= WS_VISIBLE;
    if (!control.Enabled()) style |= WS_DISABLED;
    const Rect b = control.BoundsRect();
    HWND window = CreateWindowExW(kind.exStyle, kind.className, ToWide(TextOf(control)).c_str(), style, b.left,
                                  b.top, b.Width(), b.Height(), parent, nullptr, platform::win32::OwnModule(), nullptr);
    if (!window)
        throw UiError("the window of " + control.Name() + " cannot be made: error " + std::to_string(GetLastError()));
    auto native = std::make_unique<NativeWindow>();
    native->backend = this;
    native->control = &control;
    native->hwnd = window;
    SetPropW(window, kNativeWindowProperty, native.get());
    if (!kind.ownClass)
        native->original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure)));
    windows_[window] = std::move(native);
    byControl_[&control] = window;
    try {
        Sync(control);
        MakeChildWindows(control);
        if (form && control.Visible()) ShowWindow(window, SW_SHOWNA);
    } catch (...) {
        DestroyWindow(window);
        throw;
    }
    return ToHandle(window);
}

void Win32Backend::MakeChildWindows(WinControl& control) {
    for (Control* child : control.Controls())
        if (auto* windowed = dynamic_cast<WinControl*>(child)) windowed->Handle();
}

void Win32Backend::WindowChanged(Control& control, WindowChange change) {
    if (change == WindowChange::Content) {
        PostSync();
        return;
    }
    auto* windowed = dynamic_cast<WinControl*>(&control);
    if (!windowed) {
        // Labels, shapes and images are drawn by the window they stand on.
        if (WinControl* parent = control.Parent())
            if (void* window = WindowOf(*parent)) InvalidateRect(static_cast<HWND>(window), nullptr, TRUE);
        return;
    }
    if (HasWindow(*windowed)) {
        Mirror(*windowed, change);
        return;
    }
    // Windows are made when they are first needed: a form's when it is shown, a control's
    // when it is put on a window that exists.
    const bool form = dynamic_cast<Form*>(windowed) != nullptr;
    if (form && change == WindowChange::Shown) {
        windowed->Handle();
        if (HasWindow(*windowed)) Mirror(*windowed, change);
    } else if (!form && change == WindowChange::Parent && windowed->Parent() && HasWindow(*windowed->Parent())) {
        windowed->Handle();
    }
}

void Win32Backend::Mirror(Control& control, WindowChange change) {
    auto& windowed = static_cast<WinControl&>(control);
    HWND window = static_cast<HWND>(WindowOf(windowed));
    Mirroring mirroring(mirroring_);
    const Rect b = control.BoundsRect();
    switch (change) {
    case WindowChange::Destroyed:
        EndModal(window);
        ParkChildren(windowed);
        DestroyWindow(window);
        break;
    case WindowChange::Parent:
        SetParent(window, static_cast<HWND>(ParentWindowOf(windowed)));
        SetWindowPos(window, nullptr, b.left, b.top, b.Width(), b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case WindowChange::Shown:
        if (auto* form = dynamic_cast<Form*>(&windowed); form && form->Modal()) BeginModal(window);
        ShowWindow(window, SW_SHOWNA);
        SyncTree(windowed);
        // The form may have chosen its active control before it had windows.
        if (auto* form = dynamic_cast<Form*>(&windowed); form && form->ActiveControl())
            if (void* focused = WindowOf(*form->ActiveControl())) SetFocus(static_cast<HWND>(focused));
        break;
    case WindowChange::Hidden: {
        // The windows below come back before the dialog goes, so that one of them is
        // activated, not some other program's.
        HWND focus = static_cast<HWND>(EndModal(window));
        ShowWindow(window, SW_HIDE);
        if (focus && IsWindow(focus)) SetFocus(focus);
        break;
    }
    case WindowChange::Bounds:
        SetWindowPos(window, nullptr, b.left, b.top, b.Width(), b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case WindowChange::Text: {
        // Standard controls repaint themselves; the backend's own draw their texts.
        if (SetTextIfChanged(window, ToWide(TextOf(windowed)))) {
            const auto native = windows_.find(window);
            if (native != windows_.end() && !native->second->original) InvalidateRect(window, nullptr, TRUE);
        }
        Sync(windowed);
        break;
    }
    case WindowChange::Enabled:
        EnableWindow(window, control.Enabled());
        break;
    case WindowChange::Region: {
        HRGN region = nullptr;
        for (const Rect& r : windowed.WindowRegion()) {
            HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            if (!region) {
                region = part;
            } else {
                CombineRgn(region, region, part, RGN_OR);
                DeleteObject(part);
            }
        }
        SetWindowRgn(window, region, TRUE);  // the system owns the region from here
        break;
    }
    case WindowChange::BroughtToFront:
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    case WindowChange::Focused:
        if (GetFocus() != window) SetFocus(window);
        break;
    case WindowChange::Activated:
        SetActiveWindow(window);
        break;
    case WindowChange::Content:
        break;  // WindowChanged posts a sync
    }
}

void Win32Backend::BeginModal(void* dialog) {
    ModalState state;
    state.focus = GetFocus();
    WindowsBelow below{static_cast<HWND>(dialog), static_cast<HWND>(parking_), &state.disabled};
    EnumThreadWindows(GetCurrentThreadId(), &DisableBelow, LPARAM(&below));
    modal_[dialog] = std::move(state);
}

void* Win32Backend::EndModal(void* dialog) {
    const auto found = modal_.find(dialog);
    if (found == modal_.end()) return nullptr;
    const ModalState state = std::move(found->second);
    modal_.erase(found);
    for (auto it = state.disabled.rbegin(); it != state.disabled.rend(); ++it)
        if (IsWindow(static_cast<HWND>(*it))) EnableWindow(static_cast<HWND>(*it), TRUE);
    return state.focus;
}

void Win32Backend::ParkChildren(WinControl& control) {
    for (Control* child : control.Controls())
        if (auto* windowed = dynamic_cast<WinControl*>(child))
            if (void* window = WindowOf(*windowed)) SetParent(static_cast<HWND>(window), static_cast<HWND>(parking_));
}

void Win32Backend::Forget(void* window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) return;
    RemovePropW(static_cast<HWND>(window), kNativeWindowProperty);
    WinControl* control = found->second->control;
    byControl_.erase(control);
    windows_.erase(found);
    control->WindowLost();
}

void Win32Backend::Sync(WinControl& control) {
    auto found = windows_.find(WindowOf(control));
    if (found == windows_.end()) return;
    NativeWindow& native = *found->second;
    HWND window = native.hwnd;
    Mirroring mirroring(mirroring_);
    if (HFONT font = static_cast<HFONT>(measure_.FontOf(control.GetFont())); font != native.font) {
        native.font = font;
        SendMessageW(window, WM_SETFONT, WPARAM(font), TRUE);
    }
    if (auto* edit = dynamic_cast<CustomEdit*>(&control)) {
        SyncEdit(native, *edit);
    } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
        SyncItems<LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_RESETCONTENT, LB_ADDSTRING>(window, list->Items());
        if (SendMessageW(window, LB_GETCURSEL, 0, 0) != list->ItemIndex())
            SendMessageW(window, LB_SETCURSEL, WPARAM(list->ItemIndex()), 0);
        if (auto* checks = dynamic_cast<CheckListBox*>(list)) SyncMarks(native, *checks);
    } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
        SyncItems<CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_RESETCONTENT, CB_ADDSTRING>(window, combo->Items());
        if (SendMessageW(window, CB_GETCURSEL, 0, 0) != combo->ItemIndex())
            SendMessageW(window, CB_SETCURSEL, WPARAM(combo->ItemIndex()), 0);
        if (combo->ItemIndex() < 0 && combo->Style() != ComboStyle::DropDownList)
            SetTextIfChanged(window, ToWide(combo->Text()));
    } else if (auto* radio = dynamic_cast<RadioButton*>(&control)) {
        const WPARAM check = radio->Checked() ? BST_CHECKED : BST_UNCHECKED;
        if (WPARAM(SendMessageW(window, BM_GETCHECK, 0, 0)) != check) SendMessageW(window, BM_SETCHECK, check, 0);
    }
}

// Only what differs: each of these repaints the edit, and a loop syncs at every turn.
void Win32Backend::SyncEdit(NativeWindow& native, const CustomEdit& edit) {
    HWND window = native.hwnd;
    const std::string text = edit.EditText();
    const bool changed = SetTextIfChanged(window, ToWide(text));
    const auto* rich = dynamic_cast<const RichEdit*>(&edit);
    if (rich) ShowLineStyles(window, *rich, measure_, changed, native.styles);
    int from = edit.SelStart(), to = edit.SelStart() + edit.SelLength();
    if (rich) {
        from = ToControlPosition(text, from);
        to = ToControlPosition(text, to);
    }
    DWORD shownFrom = 0, shownTo = 0;
    SendMessageW(window, EM_GETSEL, WPARAM(&shownFrom), LPARAM(&shownTo));
    if (int(shownFrom) != from || int(shownTo) != to) SendMessageW(window, EM_SETSEL, WPARAM(from), LPARAM(to));
    if (((GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0) != edit.ReadOnly())
        SendMessageW(window, EM_SETREADONLY, edit.ReadOnly(), 0);
}

// A check list's items are as high as the framework has them (a press finds its item the same
// way in both), and a changed mark is drawn again.
void Win32Backend::SyncMarks(NativeWindow& native, const CheckListBox& list) {
    if (SendMessageW(native.hwnd, LB_GETITEMHEIGHT, 0, 0) != list.ItemHeight())
        SendMessageW(native.hwnd, LB_SETITEMHEIGHT, 0, LPARAM(list.ItemHeight()));
    std::vector<bool> marks(std::size_t(list.Items().Count()));
    for (int i = 0; i < list.Items().Count(); ++i) marks[std::size_t(i)] = list.Checked(i);
    if (marks == native.checks) return;
    native.checks = std::move(marks);
    InvalidateRect(native.hwnd, nullptr, FALSE);
}

void Win32Backend::SyncTree(WinControl& control) {
    Sync(control);
    for (Control* child : control.Controls())
        if (auto* windowed = dynamic_cast<WinControl*>(child)) SyncTree(*windowed);
}

// Changes made outside the module's loops (a host's message filling a list) are shown once
// the host's loop runs again: one sync for all of them, however many there were.
void Win32Backend::PostSync() {
    if (syncPosted_) return;
    syncPosted_ = PostMessageW(static_cast<HWND>(parking_), kSyncMessage, 0, 0) != FALSE;
}

void Win32Backend::SyncAll() {
    // Any sync does what a posted one would; a post some loop took without dispatching it
    // does not stop the next one.
    syncPosted_ = false;
    if (!app_) return;
    // A copy: syncing sends messages, and nothing the forms do may run from them, but the
    // list must not be walked while it could change.
    const std::vector<Form*> forms = app_->Forms();
    for (Form* form : forms)
        if (app_->HasForm(form) && HasWindow(*form)) SyncTree(*form);
}

bool Win32Backend::Wait(std::optional<std::uint64_t> untilMs) {
    // One message per turn, as the system's own dialog loops take them: the loop looks at
    // its end condition (a button that set the modal result) before anything else runs.
    auto dispatchOne = [] {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return std::optional<bool>(false);
        if (msg.message == WM_QUIT) {
            // Not this loop's to take: the loop that posted it gets it again.
            PostQuitMessage(int(msg.wParam));
            return std::optional<bool>();
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        return std::optional<bool>(true);
    };
    std::optional<bool> dispatched = dispatchOne();
    bool canArrive = true;
    if (dispatched && !*dispatched && mode_ == WaitMode::AdvanceTestClock) {
        if (!untilMs) canArrive = false;
        else if (const std::uint64_t now = platform::MonotonicMs(); *untilMs > now)
            platform::AdvanceTestClock(*untilMs - now);
    } else if (dispatched && !*dispatched) {
        DWORD timeout = INFINITE;
        if (untilMs) {
            const std::uint64_t now = platform::MonotonicMs();
            timeout = *untilMs > now ? DWORD(std::min<std::uint64_t>(*untilMs - now, 0x7FFFFFFF)) : 0;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        dispatched = dispatchOne();
    }
    SyncAll();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return dispatched.has_value() && canArrive;
}

void Win32Backend::MenuOpened(PopupMenu& menu) {
    HMENU popup = CreatePopupMenu();
    if (!popup) {
        menu.CloseMenu();
        return;
    }
    std::vector<MenuItem*> items;
    for (MenuItem* item : menu.Items()) {
        if (!item->Visible()) continue;
        if (item->IsSeparator()) {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        items.push_back(item);
        std::string text = item->Caption();
        if (const std::string keys = ShortCutText(ShortCut(item->ShortCutValue())); !keys.empty()) text += "\t" + keys;
        const UINT flags = MF_STRING | (item->Enabled() ? 0 : MF_GRAYED) | (item->Checked() ? MF_CHECKED : 0);
        AppendMenuW(popup, flags, items.size(), ToWide(text).c_str());
    }
    // The menu belongs to the active form's window, so that its keys go to the menu.
    HWND owner = static_cast<HWND>(parking_);
    if (Form* active = app_ ? app_->ActiveForm() : nullptr)
        if (void* window = WindowOf(*active)) owner = static_cast<HWND>(window);
    const Point at = menu.PopupPoint();
    // A menu opened from inside another's loop keeps the outer one's state and turns for it.
    void* const outerOwner = std::exchange(menuOwner_, owner);
    const bool outerStalled = std::exchange(menuStalled_, false);
    if (app_) app_->BeginMenuLoop(menu);
    const UINT_PTR timer = SetTimer(static_cast<HWND>(parking_), kMenuTurnTimer, kMenuTurnMs, nullptr);
    const UINT chosen = UINT(TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                              at.x, at.y, owner, nullptr));
    if (timer) KillTimer(static_cast<HWND>(parking_), kMenuTurnTimer);
    if (outerOwner) SetTimer(static_cast<HWND>(parking_), kMenuTurnTimer, kMenuTurnMs, nullptr);
    if (app_) app_->EndMenuLoop(menu);
    DestroyMenu(popup);
    menu.CloseMenu();
    MenuItem* item = menu.TakeChoice();
    const bool stalled = std::exchange(menuStalled_, outerStalled);
    menuOwner_ = outerOwner;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (stalled && app_) throw app_->Stalled(Application::NeverEnds(Application::LoopName(menu)));
    if (!item && chosen >= 1 && chosen <= items.size()) item = items[chosen - 1];
    if (!item) return;
    // What ran while the menu was up may have taken the item out of the menu.
    if (std::find(menu.Items().begin(), menu.Items().end(), item) == menu.Items().end()) return;
    if (app_) WindowInput(*app_).MenuCommand(*item);
}

// Timers come only when no other message waits, so the keys an earlier turn posted to the
// menu have been taken when the next turn looks at the queue.
void Win32Backend::MenuTurn() {
    if (!app_ || !app_->MenuInLoop()) return;
    try {
        if (app_->RunOneModalInput()) return;
    } catch (...) {
        KeepFailure();
        EndMenu();
        return;
    }
    if (mode_ != WaitMode::AdvanceTestClock) return;  // a real user may still come
    menuStalled_ = true;
    EndMenu();
}

void Win32Backend::ChooseInMenu(MenuItem& item) {
    if (PopupMenu* menu = item.Menu()) menu->EndWithChoice(&item);
    EndMenu();
}

std::unique_ptr<UserActions> Win32Backend::UserActionsFor(Application& app) {
    return std::make_unique<WindowMessageActions>(app, *this);
}

void Win32Backend::KeepFailure() {
    if (!failure_) failure_ = std::current_exception();
}

}  // namespace pt::ui::win32
