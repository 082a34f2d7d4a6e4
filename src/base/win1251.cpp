/*
 * Works out two 256-entry case tables at compile time by taking each byte to Unicode, changing its
 * case there and coming back. Case changes and comparison are then plain lookups in those tables.
 * Conversion to Unicode goes byte by byte through UnicodeOf; the way back decodes UTF-8 first and
 * then looks for a byte, putting '?' where there is none.
 */
#include "src/base/win1251.h"

#include <array>
#include <cstdint>

#include "src/base/cp1251_literal.h"

namespace pt::base {
namespace {

constexpr char32_t kUnassignedByte = 0x98;

constexpr char32_t UnicodeOf(unsigned char byte) {
    char32_t cp = cp1251_detail::ToUnicode(byte);
    // Zero for a non-zero byte means it has no mapping, so its own value stands in.
    return cp == 0 && byte != 0 ? char32_t(byte) : cp;
}

// Two distances are needed: Ё U+0401 moves by 0x50 to U+0451, Ж U+0416 by 0x20 to U+0436. Other
// code points come back unchanged.
constexpr char32_t LowerCodePoint(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z') return cp + 0x20;
    if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;  // Ѐ..Џ -> ѐ..џ
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;  // А..Я -> а..я
    if (cp == 0x0490) return 0x0491;                     // Ґ -> ґ
    return cp;
}

// Mirrors LowerCodePoint range by range; a pair added to one must be added to the other.
constexpr char32_t UpperCodePoint(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return cp - 0x20;
    if (cp >= 0x0450 && cp <= 0x045F) return cp - 0x50;
    if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;
    if (cp == 0x0491) return 0x0490;
    return cp;
}

// Byte -> byte table built from the code page, keeping a byte whose counterpart is not in it.
template <typename Map>
constexpr std::array<unsigned char, 256> CaseTable(Map map) {
    std::array<unsigned char, 256> table{};
    // The counter is wider than a byte, since an unsigned char could never reach 256 and end the
    // loop.
    for (unsigned b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        int mapped = cp1251_detail::FromUnicode(map(UnicodeOf(byte)));
        table[b] = mapped < 0 ? byte : static_cast<unsigned char>(mapped);
    }
    return table;
}

constexpr auto kUpper = CaseTable(UpperCodePoint);
constexpr auto kLower = CaseTable(LowerCodePoint);

// Plain char may be signed, and a byte from 0x80 up would then be a negative table index.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Writes at most three bytes, so cp must lie below U+10000, as this code page's characters do.
// U+0416 becomes D0 96.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns -1 (advancing one byte) for a
// malformed, overlong or surrogate sequence.
long DecodeUtf8(std::string_view text, std::size_t& i) {
    const unsigned char lead = Byte(text[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length; a lower result is overlong, as C0 80 is for
    // zero.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // The remaining size counts the lead byte too, so it must exceed extra; a sequence cut off by
    // the end stops here, before a read past it.
    if (text.size() - i <= extra) {
        ++i;
        return -1;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char next = Byte(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Skipping just the lead byte lets the byte that broke the sequence be decoded on its
            // own: D0 41 gives -1, then "A".
            ++i;
            return -1;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return long(cp);
}

}  // namespace

char UpperChar(char c) { return static_cast<char>(kUpper[Byte(c)]); }
char LowerChar(char c) { return static_cast<char>(kLower[Byte(c)]); }

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperChar(c);
    return out;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerChar(c);
    return out;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        // The order is that of the byte values, not of the alphabet: Ё (0xA8) comes before А
        // (0xC0).
        const int diff = int(kUpper[Byte(a[i])]) - int(kUpper[Byte(b[i])]);
        if (diff != 0) return diff;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    // Room for two bytes per character, as Cyrillic letters need; longer ones such as № can make
    // the string grow.
    out.reserve(text.size() * 2);
    for (char c : text) AppendUtf8(out, UnicodeOf(Byte(c)));
    return out;
}

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out += static_cast<char16_t>(UnicodeOf(Byte(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The loop has no step of its own: DecodeUtf8 moves i by at least one byte, even on failure.
    for (std::size_t i = 0; i < text.size();) {
        const long cp = DecodeUtf8(text, i);
        int byte = cp < 0 ? -1 : cp1251_detail::FromUnicode(char32_t(cp));
        if (byte < 0 && cp == long(kUnassignedByte)) byte = int(kUnassignedByte);
        out += byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte));
    }
    return out;
}

}  // namespace pt::base
