/*
 * Converts between calendar fields and a double that counts days, leaving the calendar arithmetic
 * to std::chrono. Whatever takes a value apart goes through TryStamp, which yields a day number
 * and a rounded millisecond count, so decoding, truncation and the weekday agree on where a day or
 * second begins. Encoding checks the fields, computes the day and the fraction separately and
 * joins them in CombineDateTime. The Try functions report bad input by returning false, the others
 * by throwing ConvertError.
 */
#include "src/base/date_time.h"

#include <chrono>
#include <cmath>
#include <string>

namespace pt::base {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Day 0 of the count; 1 January 1900 is therefore day 2.
constexpr sys_days kEpoch = sys_days{std::chrono::year{1899} / std::chrono::December / 30};
constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;

// Day numbers of 1 January 1 and 31 December 9999 counted from the epoch.
constexpr std::int64_t kFirstDay = (sys_days{std::chrono::year{kMinYear} / 1 / 1} - kEpoch).count();
constexpr std::int64_t kLastDay = (sys_days{std::chrono::year{kMaxYear} / 12 / 31} - kEpoch).count();

// A value split into whole days and milliseconds of the day, as the calendar sees it.
struct Stamp {
    std::int64_t day = 0;
    std::int64_t millisecond = 0;
};

bool TryStamp(double value, Stamp& stamp) {
    if (!std::isfinite(value)) return false;
    // Truncating toward zero keeps day and time apart on both sides of the epoch: -1.25 gives day
    // -1 and 0.25 of a day, 21,600,000 ms. A value of -0.25 lands on day 0 and reads the same as
    // 0.25.
    const double whole = std::trunc(value);
    // Must come before the cast, because converting a double that does not fit the integer type is
    // undefined.
    if (whole < double(kFirstDay) || whole > double(kLastDay)) return false;
    stamp.day = static_cast<std::int64_t>(whole);
    stamp.millisecond = std::llround(std::fabs(value - whole) * double(kMillisecondsPerDay));
    // For 1.9999999999 the fraction rounds to 86,400,000 ms, which would decode as hour 24, so it
    // becomes day 2 at 0 ms. Adding one also holds for negative days, where the time of day still
    // runs forward.
    if (stamp.millisecond >= kMillisecondsPerDay) {  // rounded up to the next midnight
        stamp.millisecond = 0;
        ++stamp.day;
        if (stamp.day > kLastDay) return false;
    }
    return true;
}

Stamp StampOf(double value) {
    Stamp stamp;
    if (!TryStamp(value, stamp)) throw ConvertError("invalid date-time value " + std::to_string(value));
    return stamp;
}

double ValueOf(const Stamp& stamp) {
    return CombineDateTime(double(stamp.day), double(stamp.millisecond) / double(kMillisecondsPerDay));
}

// The unit has to divide a day evenly. 10:15:06 is 36,906,000 ms; with the minute unit the
// remainder 6,000 goes and 10:15:00 is left. With a whole day as unit the remainder is the full
// time, which gives midnight.
double TruncStamp(double value, std::int64_t unit) {
    Stamp stamp = StampOf(value);
    stamp.millisecond -= stamp.millisecond % unit;
    return ValueOf(stamp);
}

}  // namespace

bool IsLeapYear(int year) { return std::chrono::year{year}.is_leap(); }

bool TryEncodeDate(int year, int month, int day, double& out) {
    // Checked before the chrono types are built, since their month and day hold only small
    // unsigned values. Days that a given month lacks, such as 29 February 1900, are left to ok().
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                              std::chrono::day{unsigned(day)}};
    if (!date.ok()) return false;
    out = double((sys_days{date} - kEpoch).count());
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, double& out) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    // At most 86,399,999, so the fraction stays below 1 and cannot spill into the next day.
    const std::int64_t total = hour * kMsPerHour + minute * kMsPerMinute + second * kMsPerSecond + millisecond;
    out = double(total) / double(kMillisecondsPerDay);
    return true;
}

bool TryEncodeDateTime(const DateTimeParts& parts, double& out) {
    // Local results keep out untouched when the date is valid but the time is not.
    double date = 0;
    double time = 0;
    if (!TryEncodeDate(parts.year, parts.month, parts.day, date) ||
        !TryEncodeTime(parts.hour, parts.minute, parts.second, parts.millisecond, time))
        return false;
    out = CombineDateTime(date, time);
    return true;
}

double EncodeDate(int year, int month, int day) {
    double out = 0;
    if (!TryEncodeDate(year, month, day, out))
        throw ConvertError("invalid date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                           std::to_string(day));
    return out;
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
    double out = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, out))
        throw ConvertError("invalid time " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                           std::to_string(second) + "." + std::to_string(millisecond));
    return out;
}

double EncodeDateTime(const DateTimeParts& parts) {
    const double date = EncodeDate(parts.year, parts.month, parts.day);
    return CombineDateTime(date, EncodeTime(parts.hour, parts.minute, parts.second, parts.millisecond));
}

// Before the epoch the time is subtracted, so that its size survives as the absolute fraction: -1
// and 0.25 give -1.25, where adding would give -0.75 and lose the day.
double CombineDateTime(double date, double time) { return date >= 0 ? date + time : date - time; }

bool TryDecodeDateTime(double value, DateTimeParts& parts) {
    Stamp stamp;
    if (!TryStamp(value, stamp)) return false;
    const year_month_day date{kEpoch + days{stamp.day}};
    parts.year = int(date.year());
    parts.month = int(unsigned(date.month()));
    parts.day = int(unsigned(date.day()));
    parts.hour = int(stamp.millisecond / kMsPerHour);
    parts.minute = int(stamp.millisecond % kMsPerHour / kMsPerMinute);
    parts.second = int(stamp.millisecond % kMsPerMinute / kMsPerSecond);
    parts.millisecond = int(stamp.millisecond % kMsPerSecond);
    return true;
}

DateTimeParts DecodeDateTime(double value) {
    DateTimeParts parts;
    if (!TryDecodeDateTime(value, parts)) throw ConvertError("invalid date-time value " + std::to_string(value));
    return parts;
}

int DayOfWeek(double value) {
    const std::chrono::weekday weekday{kEpoch + days{StampOf(value).day}};
    // c_encoding counts from Sunday as 0, hence the added one; day 0, a Saturday, gives 7.
    return int(weekday.c_encoding()) + 1;
}

double TruncToSecond(double value) { return TruncStamp(value, kMsPerSecond); }
double TruncToMinute(double value) { return TruncStamp(value, kMsPerMinute); }
double TruncToHour(double value) { return TruncStamp(value, kMsPerHour); }
double TruncToDay(double value) { return TruncStamp(value, kMillisecondsPerDay); }
double DateOf(double value) { return TruncToDay(value); }

double TimeOf(double value) {
    return double(StampOf(value).millisecond) / double(kMillisecondsPerDay);
}

}  // namespace pt::base
