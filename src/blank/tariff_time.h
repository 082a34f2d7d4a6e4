// The two roundings of times sent to the tariff subsystem: to the second, and to the
// middle of the minute ((whole minutes + 0.5) / 1440).
//
// A date-time on a whole second is often a hair below it as a double (t × 86400 gives
// 32405.999999...), and cutting that would drop a whole second, or a minute. The value is
// first taken to the whole millisecond, the clock's resolution, and cut from there.
#pragma once

namespace pt::blank {

double TariffTimeToSecond(double t);
double TariffTimeToMiddleOfMinute(double t);

}  // namespace pt::blank
