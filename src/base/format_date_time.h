// A date-time as text by a pattern. Tokens, in either letter case:
//   D DD           day, DD zero-padded        DDD DDDD   short / long day name
//   DDDDD DDDDDD   ShortDateFormat / LongDateFormat of the settings
//   M MM           month (minutes right after an H token)
//   MMM MMMM       short / long month name
//   YY YYYY        two-digit / four-digit year (one or two Y: YY; three or more: YYYY)
//   H HH  N NN  S SS   hour 0-23, minutes, seconds; the doubled forms zero-padded
//   Z ZZZ          milliseconds, ZZZ three digits
//   T TT           ShortTimeFormat / LongTimeFormat;  C  short date and long time
//                  (the time left out at midnight)
//   /  :           the settings' date and time separators
//   "..." '...'    literal text
// Every other character is copied (there is no AM/PM clock: A and P are plain letters,
// so texts meant literally belong in quotes). A value that is not a date-time of years 1-9999
// throws ConvertError.
#pragma once

#include <string>
#include <string_view>

#include "src/base/format_settings.h"

namespace pt::base {

std::string FormatDateTime(std::string_view format, double value,
                           const FormatSettings& settings = DefaultFormatSettings());

}  // namespace pt::base
