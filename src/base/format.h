// Positional text formatting with directives
//     % [index ":"] ["-"] [width] ["." precision] type
// type (either case):
//   d  integer in decimal; a precision gives at least that many digits (leading zeros)
//   u  integer without sign; x  integer in upper-case hexadecimal (precision as for d).
//      A negative value of a 32-bit or narrower type shows its 32-bit pattern, a wider
//      one its 64-bit pattern.
//   f  floating point, precision places (default 2), rounded half away from zero
//   n  as f with thousand separators
//   s  text (a char counts as text); a precision keeps at most that many characters
//   %% a percent sign
// The width right-aligns in blanks, or left-aligns with "-"; a leading 0 of the width is
// no flag ("%02d" pads with blanks). Index, width or precision may be "*", taken from the
// next argument (an integer). An index selects an argument counted from 0; the
// directives after it go on with the arguments after it.
// A directive whose argument is missing or of the wrong kind, an unknown type, a
// truncated directive or a width or precision above kMaxFormatWidth throws FormatError.
// The format text is never handed to the C library.
#pragma once

#include <concepts>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "src/base/format_settings.h"

namespace pt::base {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxFormatWidth = 1 << 20;

// One argument: an integer of any width, a floating-point number or a text.
class FormatArg {
public:
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) {  // NOLINT(google-explicit-constructor): arguments convert as written
        if constexpr (std::is_signed_v<T>) {
            value_ = std::int64_t(value);
            narrow_ = sizeof(T) <= 4;
        } else {
            value_ = std::uint64_t(value);
        }
    }
    template <std::floating_point T>
    FormatArg(T value) : value_(double(value)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(char c) : value_(std::string(1, c)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(std::string text) : value_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(std::string_view text) : value_(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(const char* text) : value_(std::string(text ? text : "")) {}  // NOLINT(google-explicit-constructor)
    FormatArg(bool) = delete;

    bool IsInteger() const { return value_.index() <= 1; }
    bool IsFloat() const { return std::holds_alternative<double>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }

    // For integers: whether the value is below zero, and its magnitude.
    bool IsNegative() const;
    std::uint64_t Magnitude() const;
    // For integers: the bit pattern %u and %x show.
    std::uint64_t UnsignedBits() const;
    // For integers, as a signed value (an unsigned one above the signed range saturates).
    std::int64_t AsInt64() const;
    double AsDouble() const { return std::get<double>(value_); }
    const std::string& AsText() const { return std::get<std::string>(value_); }

private:
    std::variant<std::int64_t, std::uint64_t, double, std::string> value_;
    bool narrow_ = false;
};

std::string Format(std::string_view format, std::span<const FormatArg> args,
                   const FormatSettings& settings = DefaultFormatSettings());

template <class... A>
    requires(std::constructible_from<FormatArg, const A&> && ...)
std::string Format(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return Format(format, std::span<const FormatArg>(list.data(), list.size()), DefaultFormatSettings());
}

}  // namespace pt::base
