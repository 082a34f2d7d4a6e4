// Dates and times in the blank forms' masked edits: written with literal dots and colons
// whatever the locale says, and read back by the workstation's date and time settings, so
// that what an operator types is understood as any other date of the system would be.
#pragma once

#include <string>
#include <string_view>

#include "src/base/format_settings.h"

namespace pt::forms {

// "dd.mm.yyyy", "hh:nn" and "dd.mm.yyyy hh:nn". Throw base::ConvertError for a value that
// is no date-time of years 1-9999.
std::string DateText(double value);
std::string TimeText(double value);
std::string DateTimeText(double value);

// A date of two or three numbers divided by the settings' date separator, in the order of
// their short date format (blanks around a number allowed). Two numbers are a day and a
// month of the current year; a year of one or two digits lies within fifty years before the
// current one or up to forty-nine after it. False (out untouched) when it is no such date.
bool TryReadDate(std::string_view text, double& date,
                 const base::FormatSettings& settings = base::DefaultFormatSettings());
// Hours and minutes, and optionally seconds, divided by the settings' time separator: the
// fraction of the day. False (out untouched) when it is no such time.
bool TryReadTime(std::string_view text, double& time,
                 const base::FormatSettings& settings = base::DefaultFormatSettings());

// The date of `date_text` (today when it is none) at the time of `time_text` (the current
// time of day when it is none).
double ReadDateAndTime(std::string_view date_text, std::string_view time_text);

}  // namespace pt::forms
