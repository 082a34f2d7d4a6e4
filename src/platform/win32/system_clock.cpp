/*
 * Joins the local date and time into one double, and separately offers a millisecond counter.
 */
#include "src/platform/system_clock.h"

#include <windows.h>

#include "src/base/date_time.h"

namespace pt::platform {

double SystemLocalNow() {
    // One reading supplies both parts, so they cannot straddle midnight.
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    double date = 0;
    double time = 0;
    base::TryEncodeDate(local.wYear, local.wMonth, local.wDay, date);
    base::TryEncodeTime(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds, time);
    return date + time;
}

// Counts from system start, so clock changes do not move it.
std::uint64_t SystemMonotonicMs() { return ::GetTickCount64(); }

}  // namespace pt::platform
