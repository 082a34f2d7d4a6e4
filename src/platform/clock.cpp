/*
 * Answers the date-time and the monotonic count either from the system or from a frozen pair of
 * values, with one mutex over the shared state. Freezing captures the count, and advancing moves
 * both values by the same amount. Going back to the system clock turns any lead of the frozen
 * count into an offset for later readings.
 */
#include "src/platform/clock.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "src/platform/system_clock.h"

namespace pt::platform {
namespace {

constexpr double kMsPerDay = 86400000.0;

struct ClockState {
    std::mutex mutex;
    bool frozen = false;
    double frozenNow = 0;
    std::uint64_t frozenMonotonic = 0;
    // Added to the system's monotonic count so that it never goes back after a frozen spell.
    std::int64_t monotonicOffset = 0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

std::uint64_t RunningMonotonic(const ClockState& s) {
    return std::uint64_t(std::int64_t(SystemMonotonicMs()) + s.monotonicOffset);
}

// The caller holds the mutex. Freezing again moves only the date-time: a fresh system count could
// lie behind advances already made.
void Freeze(ClockState& s, double now) {
    if (!s.frozen) s.frozenMonotonic = RunningMonotonic(s);
    s.frozen = true;
    s.frozenNow = now;
}

// Moving by whole milliseconds keeps the result exactly on a millisecond.
double AddMs(double dateTime, std::uint64_t ms) {
    return (std::round(dateTime * kMsPerDay) + double(ms)) / kMsPerDay;
}

}  // namespace

double Now() {
    ClockState& s = State();
    std::lock_guard guard(s.mutex);
    return s.frozen ? s.frozenNow : SystemLocalNow();
}

std::uint64_t MonotonicMs() {
    ClockState& s = State();
    std::lock_guard guard(s.mutex);
    return s.frozen ? s.frozenMonotonic : RunningMonotonic(s);
}

void SetTestNow(double localDateTime) {
    ClockState& s = State();
    std::lock_guard guard(s.mutex);
    Freeze(s, localDateTime);
}

void AdvanceTestClock(std::uint64_t ms) {
    ClockState& s = State();
    std::lock_guard guard(s.mutex);
    if (!s.frozen) Freeze(s, SystemLocalNow());
    s.frozenNow = AddMs(s.frozenNow, ms);
    s.frozenMonotonic += ms;
}

void UseSystemClock() {
    ClockState& s = State();
    std::lock_guard guard(s.mutex);
    if (!s.frozen) return;
    const std::int64_t resume = std::int64_t(s.frozenMonotonic) - std::int64_t(SystemMonotonicMs());
    // Frozen at 1000, advanced by 500, system now at 1200: resume is 300 and counting goes on from
    // 1500. With the system at 2000, resume is -500 and an offset of 0 stays.
    s.monotonicOffset = std::max(s.monotonicOffset, resume);
    s.frozen = false;
}

}  // namespace pt::platform
