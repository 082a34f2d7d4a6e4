// The shared date-time value: days since 30 December 1899, the fraction being the time
// of day. Before that day the whole part counts days back and the time of day is the
// absolute fraction: -1.25 is 29 December 1899, 06:00. Valid dates run from year 1 to
// year 9999. Decoding rounds to whole milliseconds, so a value that was encoded from a
// time comes back as exactly that time.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace pt::base {

using TDateTime = double;

class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DateTimeParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;
inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

bool IsLeapYear(int year);

// The date at midnight; false (out untouched) for a day that does not exist.
bool TryEncodeDate(int year, int month, int day, double& out);
// The fraction of a day; hours 0-23, minutes and seconds 0-59, milliseconds 0-999.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, double& out);
// Both at once, the time joined to the date as DecodeDateTime reads it back.
bool TryEncodeDateTime(const DateTimeParts& parts, double& out);

// As the Try forms; throw ConvertError for a date or time that does not exist.
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int millisecond);
double EncodeDateTime(const DateTimeParts& parts);

// Joins a date (a whole number of days) and a time of day (0 <= time < 1) into one
// value that decodes to that date and time, also before 30 December 1899.
double CombineDateTime(double date, double time);

// False (parts untouched) for a value that is not finite or lies outside years 1-9999.
bool TryDecodeDateTime(double value, DateTimeParts& parts);
// As TryDecodeDateTime; throws ConvertError instead of returning false.
DateTimeParts DecodeDateTime(double value);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(double value);

// The value with its smaller units dropped (a decoded value, so 10:15:06.9999 counts as
// 10:15:07). Throw ConvertError like DecodeDateTime.
double TruncToSecond(double value);
double TruncToMinute(double value);
double TruncToHour(double value);
double TruncToDay(double value);
// The date at midnight, and the time of day as a fraction 0 <= t < 1.
double DateOf(double value);
double TimeOf(double value);

}  // namespace pt::base
