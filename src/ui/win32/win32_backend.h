// The native backend: every WinControl of the application realised as a real window of the
// calling thread, made on demand once the control is complete (window_style.h tells which
// kind of window fits it). The framework keeps the state; the windows are its views. What
// the user does reaches the framework through WindowInput from the window procedures, and
// the windows are brought back in line with the framework's state after every input and
// every wait of a loop (texts, carets, list items and selections).
//
// A modal form disables the other windows of the thread (the host's among them) while it is
// up, as the system's dialogs do, and gives the focus back to where it was when it goes.
//
// Windows made for controls without a parent wait in a hidden parking window until they get
// one; a window whose control goes away gives its children's windows to the parking window
// first, so that no window outlives the control it stands for, nor goes before it. A window
// destroyed from outside (the host's window went, and the forms it owned with it) is
// forgotten: changes to its control are ignored until the control's window is next needed
// (a form shown again), when it gets a new one. A window that cannot be made throws UiError
// and takes down what was made of its children.
//
// What a form's handler throws from inside a window procedure is kept and thrown again from
// the next Wait, into the loop that waited; nothing leaves a window procedure.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "src/ui/backend.h"
#include "src/ui/win32/system_measure.h"

namespace pt::ui {
class CheckListBox;
class CustomEdit;
class MenuItem;
}

namespace pt::ui::win32 {

class Win32Backend : public Backend {
public:
    // How a loop with nothing to do waits: on the system clock, or, for a host that moves the
    // frozen test clock itself (the workbench's scenarios), by moving the test clock on to the
    // deadline once no message is waiting, so that a ten-second countdown takes no real time;
    // with no deadline and no message then, nothing can arrive.
    enum class WaitMode { RealTime, AdvanceTestClock };

    // Registers the window classes and makes the parking window; throws UiError.
    explicit Win32Backend(WaitMode mode = WaitMode::RealTime);
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    void Attach(Application& app) override { app_ = &app; }
    std::uint32_t MakeWindow(WinControl& control) override;
    bool MakesWindowsOnDemand() const override { return true; }
    void SetOwnerWindow(std::uint32_t window) override { owner_ = window; }

    Size TextExtent(const Font& font, std::string_view text) const override { return measure_.TextExtent(font, text); }
    Size MeasureText(const Font& font, std::string_view text, int width, unsigned format) const override {
        return measure_.MeasureText(font, text, width, format);
    }
    const SystemMetrics& Metrics() const override { return measure_.Metrics(); }
    Color ResolveColor(Color color) const override { return measure_.ResolveColor(color); }

    bool Wait(std::optional<std::uint64_t> untilMs) override;
    void WindowChanged(Control& control, WindowChange change) override;
    // The system's popup menu, items with their shortcut texts, run until the user chooses
    // or leaves it. Its loop is the application's menu loop (Application::MenuInLoop): a
    // timer hands it the queued modal input one item a turn (keys go to the menu, a choice
    // ends it with that item); in test-clock mode, a turn with nothing queued ends the menu
    // and throws LoopStalledError, as a loop nothing can end does.
    void MenuOpened(PopupMenu& menu) override;
    // Automation's actions as window messages (window_message_actions.h).
    std::unique_ptr<UserActions> UserActionsFor(Application& app) override;

    // Whether the control has a living window made by this backend.
    bool HasWindow(const WinControl& control) const;

    struct NativeWindow;

private:
    friend struct WindowProcedureAccess;
    friend class WindowMessageActions;

    void* WindowOf(const WinControl& control) const;
    void* ParentWindowOf(WinControl& control);
    void MakeChildWindows(WinControl& control);
    void Mirror(Control& control, WindowChange change);
    void ParkChildren(WinControl& control);
    // A modal form's windows below: disabled while it is up, enabled again when it goes;
    // EndModal gives the window that had the focus before (null: none, or not modal).
    void BeginModal(void* dialog);
    void* EndModal(void* dialog);
    void Forget(void* window);

    // Brings the windows in line with the framework: one control, a form and its controls,
    // every shown form.
    void Sync(WinControl& control);
    void SyncTree(WinControl& control);
    void SyncAll();
    void PostSync();
    void SyncMarks(NativeWindow& native, const CheckListBox& list);
    void SyncEdit(NativeWindow& native, const CustomEdit& edit);

    // The window procedures' side (window_procedure.cpp): true with `result` when the message
    // was taken, false to let the window's own procedure have it.
    bool Route(NativeWindow& window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam,
               std::intptr_t& result);
    bool RouteKey(NativeWindow& window, unsigned msg, std::uintptr_t wParam);
    bool RouteCommand(NativeWindow& window, std::uintptr_t wParam, std::intptr_t lParam);
    bool ColorChild(NativeWindow& native, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result);
    bool ToggleMarkAt(void* window, CheckListBox& list, std::intptr_t lParam);
    void KeepFailure();
    // The menu loop's side: one turn of its timer; a choice from queued input; the window
    // its keys go to.
    void MenuTurn();
    void ChooseInMenu(MenuItem& item);
    void* MenuOwner() const { return menuOwner_; }

    WaitMode mode_;
    SystemMeasure measure_;
    // The rich edit control's module (null when it cannot be loaded: rich edits then fail
    // to get a window, as any window that cannot be made).
    void* richEdit_ = nullptr;
    Application* app_ = nullptr;
    std::uint32_t owner_ = 0;
    void* parking_ = nullptr;
    std::unordered_map<void*, std::unique_ptr<NativeWindow>> windows_;
    std::unordered_map<const WinControl*, void*> byControl_;
    // Set while the backend itself moves the focus, activates or moves a window: the
    // messages that come back are not the user's.
    int mirroring_ = 0;
    std::exception_ptr failure_;
    bool syncPosted_ = false;
    struct ModalState {
        std::vector<void*> disabled;
        void* focus = nullptr;
    };
    std::unordered_map<void*, ModalState> modal_;
    // The system menu being run: its owner window; whether nothing queued was left to end it.
    void* menuOwner_ = nullptr;
    bool menuStalled_ = false;
};

}  // namespace pt::ui::win32
