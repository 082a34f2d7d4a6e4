// Field values as text: numbers, handles, letters, booleans, date-times, texts and raw bytes.
#include "tools/pt-host/protocol/field_codec.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

#include "src/base/date_time.h"
#include "src/base/win1251.h"

namespace pt::host {
namespace {

// Converts record fields between their raw little-endian bytes and readable text, in both
// directions. FormatField and ParseField choose a helper by field kind; whole numbers, handles and
// doubles pass through ReadLittleEndian and WriteLittleEndian. Parsers return false with a reason
// in `error`, and several write only the bytes they need, relying on ParseField to have zeroed the
// field first. Text is UTF-8 outside and Windows-1251 inside the record.
std::int64_t SignExtend(std::uint64_t value, std::size_t width) {
    if (width >= 8) return std::int64_t(value);
    const unsigned shift = unsigned(64 - 8 * width);
    return std::int64_t(value << shift) >> shift;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// Without a precision std::to_chars writes the shortest text that reads back as the same double,
// so 0.1 prints as 0.1 and no digits are lost; 64 characters are ample for it.
std::string FormatDouble(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Expects exactly 8 bytes; FormatField checks the width before calling and shows other widths as
// hex.
double ReadDouble(std::span<const std::uint8_t> bytes) {
    return std::bit_cast<double>(ReadLittleEndian(bytes));
}

// Zero becomes empty text, 65 becomes A, and bytes that are blank, control or outside ASCII become
// a number, such as #32 for a space. ParseChar reads each of these forms back.
std::string FormatChar(std::uint8_t c) {
    if (c == 0) return {};
    if (c > 32 && c < 127) return std::string(1, char(c));
    return "#" + std::to_string(c);
}

// Stops at the first zero byte, or takes the whole field when there is none.
std::string FormatChars(std::span<const std::uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    return base::Cp1251ToUtf8(std::string(bytes.begin(), end));
}

std::string FormatLenText(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // The length byte is capped by the bytes that follow it: in a 10-byte field a length of 200
    // reads 9 characters and stays inside the field.
    const std::size_t length = std::min<std::size_t>(bytes[0], bytes.size() - 1);
    return base::Cp1251ToUtf8(std::string(bytes.begin() + 1, bytes.begin() + 1 + std::ptrdiff_t(length)));
}

// Trailing zero bytes say nothing: they are left out, and a shorter hex text packs back
// zero-filled.
std::string FormatBytes(std::span<const std::uint8_t> bytes) {
    std::size_t used = bytes.size();
    while (used > 0 && bytes[used - 1] == 0) --used;
    // Only the tail is cut: 0a 00 05 00 00 gives 0a0005, and a field of zeros gives empty text.
    return Hex(bytes.first(used));
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Stores a decimal or 0x number in a field of any width. It needs a non-empty field, which
// ParseField ensures, since the range is computed from the bit count.
bool ParseWhole(std::string_view text, std::span<std::uint8_t> bytes, std::string& error) {
    std::int64_t value = 0;
    if (!ParseInteger(text, value)) return Fail(error, "'" + std::string(text) + "' is not a whole number");
    const std::size_t bits = 8 * bytes.size();
    if (bits < 64) {
        // The range spans both the signed and the unsigned reading, because the kind is not known
        // here. One byte takes -128 to 255, and -1 and 255 both store ff. Eight-byte fields skip
        // this check, as the shift would overflow and ParseInteger has already bounded the value.
        const std::int64_t low = -(std::int64_t(1) << (bits - 1));
        const std::int64_t high = (std::int64_t(1) << bits) - 1;
        if (value < low || value > high)
            return Fail(error, std::string(text) + " does not fit " + std::to_string(bytes.size()) + " bytes");
    }
    WriteLittleEndian(bytes, std::uint64_t(value));
    return true;
}

// Numbers are accepted beside the two words because FormatField prints a boolean other than 0 or 1
// as a number, and that text must parse back.
bool ParseBool(std::string_view text, std::span<std::uint8_t> bytes, std::string& error) {
    if (text == "true") return ParseWhole("1", bytes, error);
    if (text == "false") return ParseWhole("0", bytes, error);
    return ParseWhole(text, bytes, error);
}

bool ParseChar(std::string_view text, std::span<std::uint8_t> bytes, std::string& error) {
    // Empty text stands for the zero byte that ParseField has already filled in.
    if (text.empty()) return true;
    // A single character is taken literally, even a digit or #: "5" stores 53, while "#5" stores
    // 5.
    if (text.size() == 1) {
        bytes[0] = std::uint8_t(text[0]);
        return true;
    }
    if (text[0] == '#') text.remove_prefix(1);
    return ParseWhole(text, bytes, error);
}

bool ToCp1251(std::string_view text, std::string& out, std::string& error) {
    out = base::Utf8ToCp1251(text);
    // Characters the code page lacks are found by converting back and comparing, so a text that
    // would change on the way is refused.
    if (base::Cp1251ToUtf8(out) != text)
        return Fail(error, "'" + std::string(text) + "' has characters outside Windows-1251");
    return true;
}

bool ParseText(FieldKind kind, std::string_view text, std::span<std::uint8_t> bytes, std::string& error) {
    std::string encoded;
    if (!ToCp1251(text, encoded, error)) return false;
    // One byte is set aside in either layout: for the length in front, or for the closing zero of
    // a plain text. A length byte counts no further than 255, so a 300-byte field has room for 255
    // characters with a length and 299 without.
    const std::size_t room = kind == FieldKind::LenText ? std::min<std::size_t>(bytes.size() - 1, 255) : bytes.size() - 1;
    if (encoded.size() > room)
        return Fail(error, "text of " + std::to_string(encoded.size()) + " characters does not fit " +
                               std::to_string(room));
    std::size_t at = 0;
    if (kind == FieldKind::LenText) bytes[at++] = std::uint8_t(encoded.size());
    // Nothing is written after the text; the closing zero and the unused tail come from
    // ParseField's fill.
    std::memcpy(bytes.data() + at, encoded.data(), encoded.size());
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Spaces may stand anywhere between digits, so "0a 05" and "0a05" are the same. Fewer pairs than
// the field holds leave the rest zero, which matches the tail that FormatBytes drops.
bool ParseBytes(std::string_view text, std::span<std::uint8_t> bytes, std::string& error) {
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    if (digits.size() % 2 != 0) return Fail(error, "bytes are given as hex pairs");
    if (digits.size() / 2 > bytes.size())
        return Fail(error, std::to_string(digits.size() / 2) + " bytes do not fit " + std::to_string(bytes.size()));
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
        const int high = HexDigit(digits[2 * i]);
        const int low = HexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0) return Fail(error, "'" + std::string(text) + "' is not hex");
        // Pairs are stored as they are read, so after a bad digit the field holds those before it;
        // callers should use the bytes only on success.
        bytes[i] = std::uint8_t(high * 16 + low);
    }
    return true;
}

bool ParseReal(FieldKind kind, std::string_view text, std::span<std::uint8_t> bytes, std::string& error) {
    double value = 0;
    const bool ok = kind == FieldKind::DateTime ? ParseDateTime(text, value)
                                                : std::from_chars(text.data(), text.data() + text.size(), value).ec ==
                                                          std::errc{};
    if (!ok) return Fail(error, "'" + std::string(text) + "' is no " + (kind == FieldKind::DateTime ? "date-time" : "number"));
    if (bytes.size() != 8) return Fail(error, "a double needs 8 bytes");
    // The double is stored as its bit pattern, low byte first, which is what ReadDouble turns
    // back.
    WriteLittleEndian(bytes, std::bit_cast<std::uint64_t>(value));
    return true;
}

}  // namespace

// Goes from the highest byte down, so 34 12 gives 0x1234. Bytes past the eighth are ignored, and
// no bytes give 0.
std::uint64_t ReadLittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    const std::size_t width = std::min<std::size_t>(bytes.size(), 8);
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

// Keeps the low bytes of the value and drops what does not fit, so callers check the range first.
// Bytes past the eighth are left untouched.
void WriteLittleEndian(std::span<std::uint8_t> bytes, std::uint64_t value) {
    for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) bytes[i] = std::uint8_t(value >> (8 * i));
}

// Reads an optional sign, then decimal or 0x digits, and leaves `value` alone when it fails. The
// sign comes before the prefix: -0x10 is -16.
bool ParseInteger(std::string_view text, std::int64_t& value) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // At least one digit must follow the prefix; a bare 0x stays decimal and fails below at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The end pointer must reach the end of the text, so 12abc is refused along with overflow
    // beyond 64 bits.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
    if (negative) {
        // The negative side reaches one further than the positive, to 2^63. Subtracting from zero
        // in unsigned arithmetic handles that last value too, where negating a signed number would
        // overflow.
        if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1) return false;
        value = std::int64_t(0 - magnitude);
    } else {
        // Values above the signed range are taken as their two's complement (0xFFFFFFFFFFFFFFFF = -1).
        value = std::int64_t(magnitude);
    }
    return true;
}

std::string FormatDateTime(double value) {
    base::DateTimeParts parts;
    // A number that is no valid date is shown as a plain number, which ParseDateTime also accepts.
    if (!base::TryDecodeDateTime(value, parts)) return FormatDouble(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour,
                  parts.minute, parts.second);
    return buffer;
}

bool ParseDateTime(std::string_view text, double& value) {
    base::DateTimeParts parts;
    char tail = 0;
    const std::string copy(text);
    // The final %c catches trailing text: anything after the seconds makes the count 7 instead of
    // 6, and the text is refused as a date. The copy is there because sscanf needs a terminated
    // string.
    const int read = std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &parts.year, &parts.month, &parts.day,
                                 &parts.hour, &parts.minute, &parts.second, &tail);
    // A date alone counts only at its full 10 characters, so 2024-03-05 passes but 2024-3-5 or a
    // date followed by other text does not.
    if (read == 6 || (read == 3 && copy.size() == 10)) return base::TryEncodeDateTime(parts, value);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && !text.empty();
}

std::string FormatField(FieldKind kind, std::span<const std::uint8_t> bytes) {
    const std::uint64_t raw = ReadLittleEndian(bytes);
    switch (kind) {
    case FieldKind::U8:
    case FieldKind::U16:
    case FieldKind::U32: return std::to_string(raw);
    case FieldKind::I32:
    // Signed kinds are widened from the field's own size: four ff bytes print as -1, where U32
    // prints 4294967295.
    case FieldKind::I64: return std::to_string(SignExtend(raw, bytes.size()));
    case FieldKind::Bool: return raw == 0 ? "false" : raw == 1 ? "true" : std::to_string(SignExtend(raw, bytes.size()));
    case FieldKind::Handle: {
        char buffer[24];
        // Pads to at least eight hex digits; a wider value prints in full.
        std::snprintf(buffer, sizeof buffer, "0x%08llX", static_cast<unsigned long long>(raw));
        return buffer;
    }
    case FieldKind::Char: return FormatChar(std::uint8_t(raw));
    // A floating-point field of another width cannot be reinterpreted as a double, so its raw
    // bytes are shown.
    case FieldKind::F64: return bytes.size() == 8 ? FormatDouble(ReadDouble(bytes)) : FormatBytes(bytes);
    case FieldKind::DateTime: return bytes.size() == 8 ? FormatDateTime(ReadDouble(bytes)) : FormatBytes(bytes);
    case FieldKind::Chars: return FormatChars(bytes);
    case FieldKind::LenText: return FormatLenText(bytes);
    case FieldKind::Bytes: return FormatBytes(bytes);
    }
    return FormatBytes(bytes);
}

bool ParseField(FieldKind kind, std::string_view text, std::span<std::uint8_t> bytes, std::string& error) {
    // Clears the field before parsing, so a shorter text leaves no remains of the old value.
    // ParseChar, ParseText and ParseBytes depend on this, and it also means a failed parse does
    // not keep the previous contents.
    std::fill(bytes.begin(), bytes.end(), std::uint8_t(0));
    // The parsers index the first byte or subtract one from the size, so an empty field has to be
    // turned away here.
    if (bytes.empty()) return Fail(error, "the field has no bytes");
    switch (kind) {
    case FieldKind::U8:
    case FieldKind::U16:
    case FieldKind::U32:
    case FieldKind::I32:
    case FieldKind::I64:
    case FieldKind::Handle: return ParseWhole(text, bytes, error);
    case FieldKind::Bool: return ParseBool(text, bytes, error);
    case FieldKind::Char: return ParseChar(text, bytes, error);
    case FieldKind::F64:
    case FieldKind::DateTime: return ParseReal(kind, text, bytes, error);
    case FieldKind::Chars:
    case FieldKind::LenText: return ParseText(kind, text, bytes, error);
    case FieldKind::Bytes: return ParseBytes(text, bytes, error);
    }
    return Fail(error, "unknown field kind");
}

}  // namespace pt::host
