/*
 * Runs the event loop and keeps track of forms, windows, timers, open menus and the modal stack.
 * Ordinary input is taken first; modal input runs only when that queue is empty and InModalLoop()
 * holds. RunUntil repeats this, fires due timers and lets the backend wait when there is nothing
 * to do, until its condition is met or it throws because the loop has stalled. Actions and
 * handlers run inside these calls and can re-enter them, so queue items are removed before they
 * run and timers are fired from a copy of the list.
 */
#include "src/ui/application.h"

#include <algorithm>

#include "src/base/win1251.h"
#include "src/platform/clock.h"
#include "src/ui/form.h"
#include "src/ui/headless_backend.h"
#include "src/ui/popup_menu.h"
#include "src/ui/timer.h"
#include "src/ui/ui_error.h"
#include "src/ui/window_input.h"

namespace pt::ui {

// A null backend is replaced by the headless one, so the other methods use backend_ without a
// check.
Application::Application(std::unique_ptr<Backend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()) {
    backend_->Attach(*this);
}

Application::~Application() = default;

Form* Application::FindForm(std::string_view name) const {
    for (Form* f : forms_)
        if (base::SameText(f->Name(), name)) return f;
    return nullptr;
}

bool Application::HasForm(const Form* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

Form* Application::FormByHandle(std::uint32_t handle) const {
    // Null both for an unknown handle and for a window that is not a form, since dynamic_cast
    // passes null through.
    return dynamic_cast<Form*>(WindowByHandle(handle));
}

WinControl* Application::WindowByHandle(std::uint32_t handle) const {
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second;
}

void Application::SetOwnerWindow(std::uint32_t window) {
    ownerWindow_ = window;
    backend_->SetOwnerWindow(window);
}

void Application::InputArrived() { lastInputMs_ = platform::MonotonicMs(); }

Form* Application::ActiveForm() const { return modal_.empty() ? activeForm_ : modal_.back(); }

void Application::Post(std::function<void()> action, std::string description) {
    input_.push_back({std::move(action), std::move(description)});
}

void Application::PostModal(std::function<void()> action, std::string description) {
    modalInput_.push_back({std::move(action), std::move(description)});
}

bool Application::RunOneModalInput() {
    if (modalInput_.empty()) return false;
    // Taken off the queue before it runs, because the action may post more input or enter a nested
    // loop that reads the same queue.
    InputItem item = std::move(modalInput_.front());
    modalInput_.pop_front();
    InputArrived();
    item.action();
    return true;
}

std::vector<std::string> Application::DropModalInput() {
    std::vector<std::string> dropped;
    for (const InputItem& item : modalInput_) dropped.push_back(item.description);
    modalInput_.clear();
    return dropped;
}

void Application::EndMenuLoop(PopupMenu& menu) {
    const auto found = std::find(menuLoops_.rbegin(), menuLoops_.rend(), &menu);
    // A reverse iterator's base() points one past its element, so the step by next() is what makes
    // erase hit the entry found. Searching from the back removes the menu's last entry if it is
    // listed more than once.
    if (found != menuLoops_.rend()) menuLoops_.erase(std::next(found).base());
}

// Blocks until the menu closes, then carries out the chosen item. The choice is taken after
// EndMenuLoop, so the command runs with this loop no longer listed; when the loop throws, no
// command runs.
void Application::RunMenuLoop(PopupMenu& menu) {
    BeginMenuLoop(menu);
    try {
        RunUntil([&menu] { return !menu.IsOpen(); }, LoopName(menu));
    } catch (...) {
        // A menu whose loop gave up is gone from the screen, as the system takes it down.
        menu.CloseMenu();
        EndMenuLoop(menu);
        throw;
    }
    EndMenuLoop(menu);
    if (MenuItem* chosen = menu.TakeChoice()) WindowInput(*this).MenuCommand(*chosen);
}

std::string Application::NeverEnds(std::string_view what) {
    return std::string(what) + " can never end: no input queued and no timer running";
}

std::string Application::LoopName(const PopupMenu& menu) { return "popup menu '" + menu.Name() + "'"; }

LoopStalledError Application::Stalled(std::string reason) {
    // Recorded before the error is thrown, so the reason remains even if a caller swallows the
    // exception.
    stalls_.push_back(reason);
    return LoopStalledError(reason);
}

void Application::AddForm(Form* form) { forms_.push_back(form); }

// Clears the form from the modal stack and as the active form too, so none of these keeps a
// pointer to it. Unlike SetActiveForm, it calls no OnDeactivate.
void Application::RemoveForm(Form* form) {
    std::erase(forms_, form);
    std::erase(modal_, form);
    if (activeForm_ == form) activeForm_ = nullptr;
}

void Application::SetActiveForm(Form* form) {
    if (activeForm_ == form) return;
    Form* previous = activeForm_;
    // Changed before any handler runs, so a handler that activates the same form again returns at
    // once. The old form hears first, then the backend, then the new form.
    activeForm_ = form;
    if (previous && previous->OnDeactivate) previous->OnDeactivate(*previous);
    if (form) backend_->WindowChanged(*form, WindowChange::Activated);
    if (form && form->OnActivate) form->OnActivate(*form);
}

void Application::PushModal(Form* form) { modal_.push_back(form); }

// Erases the form wherever it stands in the stack, so modal forms may end out of order.
void Application::PopModal(Form* form) { std::erase(modal_, form); }

void Application::AddTimer(Timer* timer) { timers_.push_back(timer); }

void Application::RemoveTimer(Timer* timer) { std::erase(timers_, timer); }

bool Application::RunOneInput() {
    if (input_.empty()) return InModalLoop() && RunOneModalInput();
    InputItem item = std::move(input_.front());
    input_.pop_front();
    item.action();
    return true;
}

bool Application::FireDueTimers() {
    const std::uint64_t now = platform::MonotonicMs();
    // A timer's handler may free timers (a dialog closing), so work from a copy and check
    // that each one still exists before firing it.
    const std::vector<Timer*> snapshot = timers_;
    bool fired = false;
    for (Timer* t : snapshot) {
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        // The time was read once before the loop, so a timer that falls due while handlers run
        // waits for the next pass.
        if (!t->Running() || t->DueMs() > now) continue;
        t->Fire();
        fired = true;
    }
    return fired;
}

std::optional<std::uint64_t> Application::NextTimerDue() const {
    std::optional<std::uint64_t> next;
    for (const Timer* t : timers_)
        if (t->Running() && (!next || t->DueMs() < *next)) next = t->DueMs();
    return next;
}

// Also runs input that the actions post meanwhile, then makes one pass over the timers without
// waiting for later ones.
void Application::ProcessMessages() {
    if (hook_) hook_();
    while (RunOneInput()) {
    }
    FireDueTimers();
}

void Application::RunUntil(const std::function<bool()>& done, std::string_view what) {
    std::uint64_t idleSince = platform::MonotonicMs();
    for (;;) {
        if (done()) return;
        if (hook_) {
            hook_();
            // Asked again because the hook may have met the condition, and no further input should
            // run then.
            if (done()) return;
        }
        if (RunOneInput()) {
            idleSince = platform::MonotonicMs();
            continue;
        }
        // Leaves idleSince alone: a timer firing is not input and does not put off the idle limit.
        if (FireDueTimers()) continue;
        const std::uint64_t now = platform::MonotonicMs();
        // Input a native backend fed while the loop waited counts as input too.
        idleSince = std::max(idleSince, lastInputMs_);
        if (idleLimitMs_ != 0 && now - idleSince >= idleLimitMs_)
            throw Stalled(std::string(what) + ": no input for " + std::to_string(idleLimitMs_) +
                          " ms of clock time; giving up");
        std::optional<std::uint64_t> next = NextTimerDue();
        // Wakes the wait in time for the idle limit: idle since 1000 with a limit of 500, a timer
        // due at 2000 is cut to 1500. With no timer running, next stays empty.
        if (next && idleLimitMs_ != 0) next = std::min(*next, idleSince + idleLimitMs_);
        // A false result means there is nothing to wait for, so looping on would never meet the
        // condition.
        if (!backend_->Wait(next))
            throw Stalled(NeverEnds(what));
    }
}

}  // namespace pt::ui
