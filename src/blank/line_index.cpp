/*
 * Splits off a trailing decimal number by scanning back over the digits, leaving the outputs
 * untouched on refusal.
 */
#include "src/blank/line_index.h"

#include <limits>

namespace pt::blank {

bool SplitNumberedName(std::string_view name, std::string_view& stem, std::int32_t& number) {
    std::size_t first = name.size();
    while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9') --first;
    const std::string_view digits = name.substr(first);
    // Padding is refused because H.07 and H.7 would otherwise share one number; ten digits cannot
    // overflow the 64-bit value.
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0')) return false;
    std::int64_t value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    stem = name.substr(0, first);
    number = std::int32_t(value);
    return true;
}

}  // namespace pt::blank
