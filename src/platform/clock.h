// The one source of the current time. Date-times are local, as days since 30 December 1899
// with the time of day as the fraction; tests freeze and move the clock.
#pragma once

#include <cstdint>

namespace pt::platform {

// The current local date-time, to the millisecond.
double Now();

// Milliseconds from an arbitrary start; never goes back. Timers use this, so it moves with
// the test clock while that is frozen.
std::uint64_t MonotonicMs();

// Freezes the clock at the given local date-time (days since 30 December 1899).
void SetTestNow(double localDateTime);

// Moves the frozen clock and the monotonic count forward; freezes the clock at the
// current time first when it runs on the system clock.
void AdvanceTestClock(std::uint64_t ms);

// Back to the system clock.
void UseSystemClock();

}  // namespace pt::platform
