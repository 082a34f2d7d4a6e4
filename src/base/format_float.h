// Numbers as text with the settings' decimal and thousand separators. A double is first
// taken to 15 significant digits (hiding binary noise such as 0.1 + 0.2), then rounded
// half away from zero to the places shown. Not-a-number and infinities read "NAN",
// "INF" and "-INF".
#pragma once

#include <string>
#include <string_view>

#include "src/base/format_settings.h"

namespace pt::base {

// A picture of the number:
//   0   a digit, shown even when it is a leading or trailing zero
//   #   a digit, left out when it is a leading or trailing zero
//   .   the first one marks the decimal point (shown only when fraction digits follow)
//   ,   anywhere before the point: group the integer digits by thousands
//   "x" or 'x'   literal text; any other character is copied
//   ;   separates up to three sections: positive (and default); negative, written
//       without a minus of its own; zero (the value rounded to nothing)
// The integer part is never cut: digits beyond the placeholders go to the first one.
// A minus sign leads the result. An empty picture gives FloatToStr. Exponent notation
// is not supported ("E+" is copied as text).
std::string FormatFloat(std::string_view format, double value,
                        const FormatSettings& settings = DefaultFormatSettings());

// Fixed notation with exactly decimals places (0..), optionally with thousand separators.
std::string FormatFixed(double value, int decimals, bool thousands,
                        const FormatSettings& settings = DefaultFormatSettings());

// The shortest form with up to 15 significant digits; exponent notation ("1,5E-7",
// "2E+20") below 0.00001 and from 1E15 on.
std::string FloatToStr(double value, const FormatSettings& settings = DefaultFormatSettings());

}  // namespace pt::base
