/*
 * Tracks when a timer is next due, and keeps the timer registered with its application from
 * construction to destruction.
 */
#include "src/ui/timer.h"

#include "src/platform/clock.h"
#include "src/ui/application.h"

namespace pt::ui {

const ClassInfo& Timer::StaticClass() {
    static const auto info = ClassBuilder<Timer>("Timer", &Component::StaticClass())
                                 .Creatable()
                                 .Integer("Interval", &Timer::Interval, &Timer::SetInterval)
                                 .Boolean("Enabled", &Timer::Enabled, &Timer::SetEnabled)
                                 .Build();
    return *info;
}

Timer::Timer(Component* owner) : Component(owner) {
    if (App()) App()->AddTimer(this);
    Restart();
}

Timer::~Timer() {
    if (App()) App()->RemoveTimer(this);
}

void Timer::SetInterval(int ms) {
    interval_ = ms;
    Restart();
}

// Setting the present state again leaves the due time alone, whereas SetInterval starts a new
// interval even for an unchanged value.
void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void Timer::Restart() { dueMs_ = platform::MonotonicMs() + std::uint64_t(interval_ > 0 ? interval_ : 0); }

void Timer::Fire() {
    // Set before the handler runs, so an interval the handler changes takes effect. It counts from
    // now, so a late tick delays the following ones instead of being caught up.
    dueMs_ = platform::MonotonicMs() + std::uint64_t(interval_);
    if (OnTimer) OnTimer(*this);
}

}  // namespace pt::ui
