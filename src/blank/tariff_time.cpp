#include "src/blank/tariff_time.h"

#include <cmath>

namespace pt::blank {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kMsPerSecond = 1000.0;
constexpr double kMsPerMinute = 60000.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMinutesPerDay = 1440.0;

// Whole units of `unit_ms` in t, cut toward zero after taking t to the millisecond.
double WholeUnits(double t, double unit_ms) { return std::trunc(std::round(t * kMsPerDay) / unit_ms); }

}  // namespace

double TariffTimeToSecond(double t) { return WholeUnits(t, kMsPerSecond) / kSecondsPerDay; }

double TariffTimeToMiddleOfMinute(double t) { return (WholeUnits(t, kMsPerMinute) + 0.5) / kMinutesPerDay; }

}  // namespace pt::blank
