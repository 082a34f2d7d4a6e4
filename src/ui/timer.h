// Timer: calls OnTimer every Interval milliseconds of the platform clock while it is
// enabled, from the application's loops (RunUntil, modal loops, ProcessMessages).
// Enabling it or changing the interval starts a new interval.
#pragma once

#include <cstdint>
#include <functional>

#include "src/ui/component.h"

namespace pt::ui {

class Timer : public Component {
public:
    explicit Timer(Component* owner);
    ~Timer() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Running: enabled with a positive interval, inside an application.
    bool Running() const { return enabled_ && interval_ > 0 && App() != nullptr; }
    std::uint64_t DueMs() const { return dueMs_; }

    std::function<void(Timer&)> OnTimer;

private:
    friend class Application;
    void Restart();
    void Fire();

    int interval_ = 1000;
    bool enabled_ = true;
    std::uint64_t dueMs_ = 0;
};

}  // namespace pt::ui
