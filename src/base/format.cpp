/*
 * Expands a format string with percent directives against a list of typed arguments. The formatter
 * copies plain text up to each percent sign, parses one directive, converts the argument it names
 * and appends the padded result to the output. Parsing shares two cursors, one in the format and
 * one in the arguments, so the order in which the parts of a directive are read decides which
 * argument each part takes. Malformed directives, missing arguments and arguments of the wrong
 * kind throw FormatError.
 */
#include "src/base/format.h"

#include <charconv>
#include <limits>

#include "src/base/format_float.h"

namespace pt::base {

bool FormatArg::IsNegative() const {
    const auto* signed_value = std::get_if<std::int64_t>(&value_);
    return signed_value && *signed_value < 0;
}

// The argument must hold an integer. Negating in unsigned arithmetic lets the lowest 64-bit value
// give 2^63 without signed overflow.
std::uint64_t FormatArg::Magnitude() const {
    if (const auto* u = std::get_if<std::uint64_t>(&value_)) return *u;
    const std::int64_t v = std::get<std::int64_t>(value_);
    return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
}

// A negative value marked narrow_ keeps only its low 32 bits: -1 becomes 4294967295 instead of
// 18446744073709551615.
std::uint64_t FormatArg::UnsignedBits() const {
    if (const auto* u = std::get_if<std::uint64_t>(&value_)) return *u;
    const std::int64_t v = std::get<std::int64_t>(value_);
    return narrow_ && v < 0 ? std::uint64_t(std::uint32_t(v)) : std::uint64_t(v);
}

// Unsigned values too large for the result are clamped, not wrapped to negative ones, so ReadCount
// rejects them as too large instead of taking them for an absent count.
std::int64_t FormatArg::AsInt64() const {
    if (const auto* u = std::get_if<std::uint64_t>(&value_))
        return *u > std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                            : std::int64_t(*u);
    return std::get<std::int64_t>(value_);
}

namespace {

constexpr int kNone = -1;

struct Conversion {
    int index = kNone;
    bool left = false;
    int width = kNone;
    int precision = kNone;
    char type = 0;
};

// Serves a single Run: it borrows the format, arguments and settings from the caller, and Run
// moves the output out.
class Formatter {
public:
    Formatter(std::string_view format, std::span<const FormatArg> args, const FormatSettings& settings)
        : format_(format), args_(args), settings_(settings) {}

    std::string Run() {
        while (pos_ < format_.size()) {
            const std::size_t percent = format_.find('%', pos_);
            const std::size_t stop = percent == std::string_view::npos ? format_.size() : percent;
            out_.append(format_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (pos_ < format_.size()) Expand();
        }
        return std::move(out_);
    }

private:
    [[noreturn]] void Fail(std::string_view why) const {
        throw FormatError("format \"" + std::string(format_) + "\": " + std::string(why));
    }

    // Yields a zero character at the end of the format, so the parsing steps can test the next
    // character without a bounds check.
    char Peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

    bool AtDigit() const { return Peek() >= '0' && Peek() <= '9'; }

    const FormatArg& TakeArg() {
        if (next_ >= args_.size()) Fail("not enough arguments");
        return args_[next_++];
    }

    int ReadNumber() {
        int value = 0;
        while (AtDigit()) {
            value = value * 10 + (format_[pos_++] - '0');
            // Tested after each digit, so a long run of digits stops at the first excess instead
            // of growing on.
            if (value > kMaxFormatWidth) Fail("width or precision too large");
        }
        return value;
    }

    // Digits or "*"; kNone when neither is there.
    int ReadCount() {
        if (Peek() == '*') {
            ++pos_;
            const FormatArg& arg = TakeArg();
            if (!arg.IsInteger()) Fail("\"*\" needs an integer argument");
            const std::int64_t value = arg.AsInt64();
            if (value > kMaxFormatWidth) Fail("width or precision too large");
            // A negative argument counts as no number; after a dot, Expand then turns that into
            // precision 0.
            return value < 0 ? kNone : int(value);
        }
        return AtDigit() ? ReadNumber() : kNone;
    }

    void Expand() {
        ++pos_;  // the percent sign
        if (Peek() == '%') {
            ++pos_;
            out_ += '%';
            return;
        }
        Conversion d;
        // Whether this number is an index or a width is known only once a colon has been looked
        // for: in %1:5d the 1 becomes the index and 5 the width, while in %5d the 5 stays the
        // width.
        int first = ReadCount();
        if (Peek() == ':') {
            ++pos_;
            if (first == kNone) Fail("argument index missing");
            d.index = first;
            first = kNone;
        }
        if (first == kNone) {
            if (Peek() == '-') {
                ++pos_;
                d.left = true;
            }
            first = ReadCount();
        }
        d.width = first;
        if (Peek() == '.') {
            ++pos_;
            d.precision = ReadCount();
            // A bare dot means precision 0, whereas no dot leaves kNone, which %f and %n take as 2
            // decimals.
            if (d.precision == kNone) d.precision = 0;
        }
        if (pos_ >= format_.size()) Fail("directive not finished");
        // Setting this bit turns capital letters into small ones, so %D works like %d.
        d.type = char(format_[pos_++] | 0x20);
        if (d.index != kNone) {
            if (std::size_t(d.index) >= args_.size()) Fail("argument index out of range");
            // Later directives without an index carry on from here: %1:s %s uses arguments 1 and
            // 2, counted from 0. A "*" in this directive has already taken its argument from the
            // earlier position.
            next_ = std::size_t(d.index);
        }
        Pad(Convert(d, TakeArg()), d);
    }

    std::string Convert(const Conversion& d, const FormatArg& arg) {
        switch (d.type) {
        case 'd':
            RequireInteger(arg);
            return Integer(arg.Magnitude(), 10, arg.IsNegative(), d.precision);
        case 'u':
            RequireInteger(arg);
            return Integer(arg.UnsignedBits(), 10, false, d.precision);
        case 'x':
            RequireInteger(arg);
            return Integer(arg.UnsignedBits(), 16, false, d.precision);
        case 'f':
        case 'n':
            if (!arg.IsFloat()) Fail("%f and %n need a floating-point argument");
            return FormatFixed(arg.AsDouble(), d.precision == kNone ? 2 : d.precision, d.type == 'n', settings_);
        case 's':
            if (!arg.IsText()) Fail("%s needs a text argument");
            return d.precision == kNone ? arg.AsText() : arg.AsText().substr(0, std::size_t(d.precision));
        default:
            Fail("unknown directive type");
        }
    }

    void RequireInteger(const FormatArg& arg) const {
        if (!arg.IsInteger()) Fail("%d, %u and %x need an integer argument");
    }

    static std::string Integer(std::uint64_t magnitude, int base, bool negative, int precision) {
        // A 64-bit number needs at most 20 digits in the two bases used, so to_chars has room. It
        // writes no terminating zero; result.ptr marks the end.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
        std::string digits(buffer, result.ptr);
        if (base == 16)
            for (char& c : digits)
                if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
        // Precision counts digits without the sign: -5 with precision 3 gives -005.
        if (precision != kNone && int(digits.size()) < precision)
            digits.insert(0, std::size_t(precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    void Pad(const std::string& text, const Conversion& d) {
        // kNone is ruled out first, because -1 cast to an unsigned size would ask for an enormous
        // fill. Text longer than the width is kept whole.
        const std::size_t fill = d.width != kNone && std::size_t(d.width) > text.size()
                                     ? std::size_t(d.width) - text.size()
                                     : 0;
        if (!d.left) out_.append(fill, ' ');
        out_ += text;
        if (d.left) out_.append(fill, ' ');
    }

    std::string_view format_;
    std::span<const FormatArg> args_;
    const FormatSettings& settings_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
    std::string out_;
};

}  // namespace

std::string Format(std::string_view format, std::span<const FormatArg> args, const FormatSettings& settings) {
    return Formatter(format, args, settings).Run();
}

}  // namespace pt::base
