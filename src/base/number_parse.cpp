/*
 * Parses whole and floating-point numbers strictly: the entire text has to match, nothing is
 * trimmed, and numbers too large for the type are refused. The parsing takes the sign off first,
 * checks the shape of the rest and leaves the conversion to from_chars. The 32-bit integer forms
 * build on the 64-bit one. The TryParse functions write their output argument only on success.
 */
#include "src/base/number_parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace pt::base {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// Splits an optional leading sign off; true when it was a minus.
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

}  // namespace

bool TryParseInt(std::string_view text, std::int64_t& out) {
    const bool negative = TakeSign(text);
    // Also refuses a second sign and an empty rest, as left by a lone plus.
    if (!AllDigits(text)) return false;
    std::uint64_t magnitude = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, magnitude);
    if (result.ec != std::errc() || result.ptr != end) return false;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative range reaches one further: 9223372036854775808 is accepted with a minus
        // only. Its positive form does not fit the signed type, so the minimum is set directly
        // instead of being negated.
        if (magnitude > kMax + 1) return false;
        out = magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                    : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > kMax) return false;
        out = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

bool TryParseInt32(std::string_view text, std::int32_t& out) {
    std::int64_t wide = 0;
    if (!TryParseInt(text, wide)) return false;
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(wide);
    return true;
}

// A number beyond 32 bits, such as 2147483648, also gives def.
std::int32_t StrToIntDef(std::string_view text, std::int32_t def) {
    std::int32_t value = 0;
    return TryParseInt32(text, value) ? value : def;
}

namespace {

// Checks the shape and rewrites the text with '.' as the decimal point, sign removed.
bool NormaliseFloatText(std::string_view text, char decimalSeparator, std::string& out) {
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) out += text[i++], ++mantissaDigits;
    // With a comma as separator 1,5 becomes 1.5, the form from_chars reads, while a text of 1.5
    // stops at the point and fails at the last test.
    if (i < text.size() && text[i] == decimalSeparator) {
        out += '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) out += text[i++], ++mantissaDigits;
    }
    // One digit on either side is enough: with a comma, ",5" and "5," pass, a separator alone does
    // not.
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        // An exponent needs digits, so 1e and 1e+ fail.
        if (i == text.size() || !IsDigit(text[i])) return false;
        while (i < text.size() && IsDigit(text[i])) out += text[i++];
    }
    return i == text.size();
}

}  // namespace

bool TryParseFloat(std::string_view text, double& out, char decimalSeparator) {
    const bool negative = TakeSign(text);
    std::string normal;
    if (!NormaliseFloatText(text, decimalSeparator, normal)) return false;
    double value = 0;
    const auto* end = normal.data() + normal.size();
    const auto result = std::from_chars(normal.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

}  // namespace pt::base
