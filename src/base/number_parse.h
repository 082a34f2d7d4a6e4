// Strict text-to-number conversions. None of them skips blanks: callers that read
// padded fields trim first, so a stray character never passes for a number.
#pragma once

#include <cstdint>
#include <string_view>

namespace pt::base {

// A decimal integer: an optional '+' or '-', then one or more digits 0-9 and nothing
// else. False (out untouched) for an empty text, any other character or a value
// outside the range of the target type.
bool TryParseInt(std::string_view text, std::int64_t& out);
bool TryParseInt32(std::string_view text, std::int32_t& out);

// TryParseInt32, or def when the text is not such a number.
std::int32_t StrToIntDef(std::string_view text, std::int32_t def);

// A decimal number: an optional sign, digits with at most one decimalSeparator
// (at least one digit in all), optionally an exponent 'e' or 'E' with an optional sign
// and one or more digits. No blanks, no thousand separators, no "inf" or "nan"; a
// value beyond the range of a double (too large, or too small to be told from zero)
// is rejected. False leaves out untouched.
bool TryParseFloat(std::string_view text, double& out, char decimalSeparator);

}  // namespace pt::base
