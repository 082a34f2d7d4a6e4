/*
 * Turns the real-time clock into local date plus time of day in one double, and the monotonic
 * clock into whole milliseconds.
 */
#include "src/platform/system_clock.h"

#include <time.h>

#include "src/base/date_time.h"

namespace pt::platform {

double SystemLocalNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    double date = 0;
    double time = 0;
    // tm_sec may say 60 during a leap second; the day has no such second.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    base::TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    base::TryEncodeTime(local.tm_hour, local.tm_min, second, int(now.tv_nsec / 1000000), time);
    return date + time;
}

// Only the difference between two readings means anything.
std::uint64_t SystemMonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec / 1000000);
}

}  // namespace pt::platform
