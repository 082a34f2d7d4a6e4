// Application: the world the forms live in. It keeps the forms and which one is active,
// the stack of modal forms, the running timers, two queues of input (actions that stand for
// what a user or the host does: one for any loop, one kept for the next modal loop), the
// backend, and the windows by handle. Loops run here: a modal form's, a popup menu's when the
// backend runs menus as loops, and RunUntil for tests. Each turn of a loop
//   1. calls the loop hook (other work, such as host messages, runs there),
//   2. runs one queued input item (while a modal form or a menu loop is up, the modal queue's
//      items come after the other queue's), or else
//   3. fires the timers that are due (platform::MonotonicMs), or else
//   4. waits through the backend until the next timer is due; when nothing is queued, no
//      timer runs and the backend cannot wait for outside input, the loop gives up with
//      LoopStalledError, as it does after IdleLimitMs of clock time without input.
// Every loop that gave up is remembered with its reason until TakeStalls: the forms may catch
// the error, and whoever plays the user still has to learn that a loop could not end.
// There is no global application: the plug-in owns one, each test makes its own. Its
// forms must be freed before it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/ui/backend.h"
#include "src/ui/ui_error.h"

namespace pt::ui {

class Form;
class PopupMenu;
class Timer;
class WinControl;
class WindowInput;

class Application {
public:
    // Headless backend in test-clock mode when none is given.
    explicit Application(std::unique_ptr<Backend> backend = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Backend& GetBackend() const { return *backend_; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // Forms in order of creation.
    const std::vector<Form*>& Forms() const { return forms_; }
    Form* FindForm(std::string_view name) const;
    bool HasForm(const Form* form) const;
    Form* FormByHandle(std::uint32_t handle) const;
    // The living window with this handle (a form or a control); nullptr for any other value.
    WinControl* WindowByHandle(std::uint32_t handle) const;

    // The host's window the forms belong to (0: none); the backend is told.
    std::uint32_t OwnerWindow() const { return ownerWindow_; }
    void SetOwnerWindow(std::uint32_t window);
    // The modal form on top, else the active form; nullptr when none.
    Form* ActiveForm() const;
    const std::vector<Form*>& ModalForms() const { return modal_; }

    // Input queued for the loops, run in order.
    void Post(std::function<void()> action, std::string description = {});
    std::size_t PendingInput() const { return input_.size(); }
    // Input for the next modal loop (a dialog, a menu the system runs), run in order by the
    // modal loops only: what a user does once the dialog that a command opens is up.
    void PostModal(std::function<void()> action, std::string description = {});
    std::size_t PendingModalInput() const { return modalInput_.size(); }
    // Runs the modal queue's next item; false when it is empty.
    bool RunOneModalInput();
    // Drops what no modal loop took; gives the items' descriptions, oldest first.
    std::vector<std::string> DropModalInput();
    // Called at every turn of every loop.
    void SetLoopHook(std::function<void()> hook) { hook_ = std::move(hook); }

    // Runs all queued input and the timers that are due; never waits.
    void ProcessMessages();
    // Turns the loop until done() holds. `what` names the loop in errors.
    void RunUntil(const std::function<bool()>& done, std::string_view what);

    // The popup menu a menu loop runs now (the innermost), nullptr when none. A backend that
    // runs menus as loops brackets the loop with Begin/EndMenuLoop; RunMenuLoop does both
    // and turns the application's own loop until the menu closes.
    PopupMenu* MenuInLoop() const { return menuLoops_.empty() ? nullptr : menuLoops_.back(); }
    void BeginMenuLoop(PopupMenu& menu) { menuLoops_.push_back(&menu); }
    void EndMenuLoop(PopupMenu& menu);
    void RunMenuLoop(PopupMenu& menu);

    // What a loop nothing can end says: "<what> can never end: ...", and what a menu's loop
    // is called in it.
    static std::string NeverEnds(std::string_view what);
    static std::string LoopName(const PopupMenu& menu);
    // Remembers a loop that gave up and gives the error to throw.
    LoopStalledError Stalled(std::string reason);
    // The reasons of the loops that gave up since last asked, oldest first.
    std::vector<std::string> TakeStalls() { return std::exchange(stalls_, {}); }

    // Clock time a loop may wait without any input before it gives up; 0: no limit.
    // One hour by default.
    std::uint64_t IdleLimitMs() const { return idleLimitMs_; }
    void SetIdleLimitMs(std::uint64_t ms) { idleLimitMs_ = ms; }

private:
    friend class Form;
    friend class Timer;
    friend class WinControl;
    friend class WindowInput;

    void AddForm(Form* form);
    void RemoveForm(Form* form);
    void SetActiveForm(Form* form);
    void PushModal(Form* form);
    void PopModal(Form* form);
    void AddWindow(std::uint32_t handle, WinControl* window) { windows_[handle] = window; }
    void RemoveWindow(std::uint32_t handle) { windows_.erase(handle); }
    void InputArrived();
    void AddTimer(Timer* timer);
    void RemoveTimer(Timer* timer);
    bool RunOneInput();
    bool InModalLoop() const { return !modal_.empty() || !menuLoops_.empty(); }
    bool FireDueTimers();
    std::optional<std::uint64_t> NextTimerDue() const;

    struct InputItem {
        std::function<void()> action;
        std::string description;
    };

    std::unique_ptr<Backend> backend_;
    std::string title_;
    std::vector<Form*> forms_;
    std::vector<Form*> modal_;
    Form* activeForm_ = nullptr;
    std::vector<Timer*> timers_;
    std::deque<InputItem> input_;
    std::deque<InputItem> modalInput_;
    std::vector<PopupMenu*> menuLoops_;
    std::vector<std::string> stalls_;
    std::function<void()> hook_;
    std::unordered_map<std::uint32_t, WinControl*> windows_;
    std::uint32_t ownerWindow_ = 0;
    std::uint64_t idleLimitMs_ = 3600000;
    std::uint64_t lastInputMs_ = 0;
};

}  // namespace pt::ui
