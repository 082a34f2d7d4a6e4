// Locale conventions of the formatting helpers. The defaults are those of a Russian
// workstation; every text is Windows-1251.
#pragma once

#include <array>
#include <string>

namespace pt::base {

struct FormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '\xA0';  // no-break space
    char DateSeparator = '.';
    char TimeSeparator = ':';
    // Patterns that the date-time tokens C, DDDDD, DDDDDD, T and TT stand for.
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat;
    std::string ShortTimeFormat = "h:nn";
    std::string LongTimeFormat = "h:nn:ss";
    std::array<std::string, 12> ShortMonthNames;  // January first
    std::array<std::string, 12> LongMonthNames;
    std::array<std::string, 7> ShortDayNames;     // Sunday first
    std::array<std::string, 7> LongDayNames;

    FormatSettings();
};

// The shared read-only Russian defaults.
const FormatSettings& DefaultFormatSettings();

}  // namespace pt::base
