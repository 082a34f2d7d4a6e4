/*
 * Writes doubles as decimal text, rounding on a string of digits rather than in binary arithmetic.
 * The public functions first return fixed words for a value that is not finite, then take the
 * value apart into digits, exponent and sign. Fixed and picture output round those digits to the
 * places shown and only then settle the sign, because rounding can leave zero. One walker reads a
 * picture both for counting its placeholders and for writing the text, so both agree on quotes and
 * the decimal point.
 */
#include "src/base/format_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace pt::base {

namespace {

constexpr int kSignificantDigits = 15;

// value = (negative ? -1 : 1) * 0.digits * 10^exponent; no trailing zeros in digits,
// and no digits at all for zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

// An empty string is the one form of zero, which IsZero tests, so the exponent is reset with it.
// The sign stays, and callers have to drop it for zero.
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// Needs a finite value. 1234.5 prints as 1.23450000000000e+03, which becomes digits 12345 and
// exponent 4, meaning 0.12345 * 10^4.
Decimal ToDecimal(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));  // d.ddddde+XX
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    StripTrailingZeros(d);
    return d;
}

// Rounds half away from zero to the given number of places after the point.
void RoundTo(Decimal& d, int decimals) {
    // The number of digits that survive: 12.345 to 2 places has exponent 2, so 4 digits stay and
    // the fifth decides.
    const long keep = long(d.exponent) + decimals;
    if (keep >= long(d.digits.size())) return;
    // The value is less than a tenth of the last place shown, so it cannot round up: 0.04 to 0
    // places has keep -1 and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        StripTrailingZeros(d);
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        // The carry ran through every digit: 9.995 to 2 places turns 999 into 000, then 1000 with
        // exponent 2, which is 10. With keep 0, as for 0.5 to 0 places, the empty string becomes 1
        // in the same way.
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    StripTrailingZeros(d);
}

bool IsZero(const Decimal& d) { return d.digits.empty(); }

// Empty for a value below 1; callers add a zero where they want one. Zeros stripped earlier come
// back here: 1200 is held as 12 with exponent 4.
std::string IntegerDigits(const Decimal& d) {
    if (d.exponent <= 0) return {};
    std::string out = d.digits.substr(0, std::size_t(d.exponent));
    out.resize(std::size_t(d.exponent), '0');
    return out;
}

// Exactly count digits after the point.
std::string FractionDigits(const Decimal& d, int count) {
    std::string out;
    out.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // 0.05 has digit 5 and exponent -1, so three places read index -1, 0 and 1 and give 050.
        const long index = long(d.exponent) + i;
        out += index >= 0 && index < long(d.digits.size()) ? d.digits[std::size_t(index)] : '0';
    }
    return out;
}

std::string Grouped(const std::string& digits, char separator) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const std::size_t left = digits.size() - i - 1;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

const char* NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return nullptr;
}

// Sections of a picture, split at semicolons outside quotes.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            // At most two splits; a further semicolon stays in the third section as a literal.
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// What the placeholders of one section ask for.
struct Layout {
    int intPlaceholders = 0;
    // Integer placeholders from the first 0 on: #00 gives 2, 0## gives 3.
    int minIntDigits = 0;
    int decimals = 0;
    // Fraction placeholders up to the last 0: .0#0# gives 3 of 4.
    int minDecimals = 0;
    bool thousands = false;
};

// Calls visit(kind, char) for each character outside quotes: kind 'q' for quoted text,
// 'p' for the decimal point, 'i'/'f' for integer/fraction placeholders, ',' for a
// thousands mark, 'l' for a literal.
template <class Visit>
void Walk(std::string_view section, Visit visit) {
    bool afterPoint = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = section.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? section.size() : end;
            for (std::size_t k = i + 1; k < stop; ++k) visit('q', section[k]);
            i = stop;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            visit('p', c);
        } else if (c == '0' || c == '#') {
            visit(afterPoint ? 'f' : 'i', c);
        } else if (c == ',') {
            visit(',', c);
        } else {
            visit('l', c);
        }
    }
}

Layout Analyse(std::string_view section) {
    Layout layout;
    bool zeroSeen = false;
    bool afterPoint = false;
    Walk(section, [&](char kind, char c) {
        if (kind == 'p') afterPoint = true;
        if (kind == ',' && !afterPoint) layout.thousands = true;
        if (kind == 'i') {
            ++layout.intPlaceholders;
            zeroSeen = zeroSeen || c == '0';
            if (zeroSeen) ++layout.minIntDigits;
        }
        if (kind == 'f') {
            ++layout.decimals;
            if (c == '0') layout.minDecimals = layout.decimals;
        }
    });
    return layout;
}

std::string Render(std::string_view section, const Decimal& d, bool minus, const FormatSettings& settings) {
    const Layout layout = Analyse(section);
    std::string integer = IntegerDigits(d);
    if (int(integer.size()) < layout.minIntDigits)
        integer.insert(0, std::size_t(layout.minIntDigits) - integer.size(), '0');
    // The fraction starts with all its places, then loses trailing zeros down to minDecimals: 1.5
    // in 0.0## goes from 500 to 5.
    std::string fraction = FractionDigits(d, layout.decimals);
    while (int(fraction.size()) > layout.minDecimals && fraction.back() == '0') fraction.pop_back();

    // Integer digit i (from the left) goes out with its thousands separator after it.
    auto emitDigit = [&](std::string& out, std::size_t i) {
        out += integer[i];
        const std::size_t left = integer.size() - i - 1;
        if (layout.thousands && left > 0 && left % 3 == 0) out += settings.ThousandSeparator;
    };
    const std::size_t count = integer.size();
    const std::size_t slots = std::size_t(layout.intPlaceholders);
    std::size_t next = 0;   // next integer digit to emit
    std::size_t slot = 0;   // integer placeholders seen
    std::size_t fractionIndex = 0;
    bool integerDone = slots > 0;  // without placeholders the digits go at the point or the end
    std::string out;
    if (minus) out += '-';
    auto flushInteger = [&] {
        while (next < count) emitDigit(out, next++);
        integerDone = true;
    };
    Walk(section, [&](char kind, char c) {
        switch (kind) {
        // 12345 in 0-00 has 3 slots: the first takes three digits, the others one each, giving
        // 123-45. 7 in ### writes nothing until the last slot. At the last slot upTo equals count,
        // so no digit is lost.
        case 'i': {
            ++slot;
            // The first placeholders take the surplus digits, or nothing when digits are few.
            const std::size_t upTo = count > slots - slot ? count - (slots - slot) : 0;
            while (next < upTo) emitDigit(out, next++);
            break;
        }
        case 'p':
            if (!integerDone) flushInteger();
            if (!fraction.empty()) out += settings.DecimalSeparator;
            break;
        case 'f':
            if (fractionIndex < fraction.size()) out += fraction[fractionIndex];
            ++fractionIndex;
            break;
        case ',':
            break;
        default:
            out += c;
        }
    });
    if (!integerDone) flushInteger();
    return out;
}

}  // namespace

std::string FormatFixed(double value, int decimals, bool thousands, const FormatSettings& settings) {
    if (const char* special = NonFinite(value)) return special;
    decimals = std::max(decimals, 0);
    Decimal d = ToDecimal(value);
    RoundTo(d, decimals);
    std::string integer = IntegerDigits(d);
    if (integer.empty()) integer.push_back('0');
    std::string out;
    // -0.001 to 2 places has rounded to zero and reads 0,00 without a minus.
    if (d.negative && !IsZero(d)) out += '-';
    out += thousands ? Grouped(integer, settings.ThousandSeparator) : integer;
    if (decimals > 0) {
        out += settings.DecimalSeparator;
        out += FractionDigits(d, decimals);
    }
    return out;
}

std::string FloatToStr(double value, const FormatSettings& settings) {
    if (const char* special = NonFinite(value)) return special;
    const Decimal d = ToDecimal(value);
    if (IsZero(d)) return "0";
    std::string out;
    if (d.negative) out += '-';
    const int power = d.exponent - 1;
    // Here power belongs to the form with one digit before the point: 0.00001 has -5 and stays in
    // fixed notation, 1E15 has 15 and does not.
    if (power >= kSignificantDigits || power < -5) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += settings.DecimalSeparator + d.digits.substr(1);
        out += power < 0 ? "E-" : "E+";
        out += std::to_string(std::abs(power));
        return out;
    }
    const std::string integer = IntegerDigits(d);
    out += integer.empty() ? "0" : integer;
    // 1.25 has 3 digits and exponent 1, so 2 places; 1200 gives a negative count and no separator.
    const int decimals = int(d.digits.size()) - d.exponent;
    if (decimals > 0) out += settings.DecimalSeparator + FractionDigits(d, decimals);
    return out;
}

std::string FormatFloat(std::string_view format, double value, const FormatSettings& settings) {
    if (const char* special = NonFinite(value)) return special;
    if (format.empty()) return FloatToStr(value, settings);
    const std::vector<std::string_view> sections = SplitSections(format);
    Decimal d = ToDecimal(value);
    std::string_view section = sections[0];
    bool minus = d.negative;
    // A section for negatives takes over the sign, so the automatic minus is dropped; an empty one
    // leaves the first section with its minus.
    if (d.negative && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        minus = false;
    }
    // Rounding follows the section chosen by the unrounded sign. -0.004 in 0.00;(0.00) becomes
    // zero, and the test below sends it back to the first section, giving 0,00.
    RoundTo(d, Analyse(section).decimals);
    if (IsZero(d)) {
        minus = false;
        section = sections.size() > 2 && !sections[2].empty() ? sections[2] : sections[0];
    }
    return Render(section, d, minus, settings);
}

}  // namespace pt::base
