// Russian texts are written readably in UTF-8 in the sources and turned into the
// Windows-1251 bytes the host speaks at compile time, so nothing converts at run time
// and a character outside the code page fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pt::base {

namespace cp1251_detail {

// Unicode code points of the Windows-1251 bytes 0x80..0xBF; 0 marks the one unassigned byte (0x98).
inline constexpr std::array<char16_t, 64> kHighTable = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Code point of one Windows-1251 byte.
constexpr char32_t ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return char32_t(0x0410 + (byte - 0xC0));
    return kHighTable[byte - 0x80];
}

// Windows-1251 byte of a code point, or -1 when the code page has none.
constexpr int FromUnicode(char32_t cp) {
    if (cp < 0x80) return int(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
    for (std::size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] != 0 && kHighTable[i] == cp) return int(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Throws (a compile error in
// consteval context) on malformed input.
constexpr char32_t DecodeUtf8(const char* s, std::size_t n, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    std::size_t extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : 99;
    if (extra == 99 || i + extra >= n + 1) throw "malformed UTF-8 in a text literal";
    char32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k <= extra; ++k) {
        if (i + k >= n || (byte(i + k) & 0xC0) != 0x80) throw "malformed UTF-8 in a text literal";
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
    // Length without the terminating zero.
    static constexpr std::size_t Length() { return N - 1; }
};

template <Utf8Literal L>
consteval std::size_t EncodedLength() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < L.Length();) {
        DecodeUtf8(L.bytes, L.Length(), i);
        ++count;
    }
    return count;
}

template <Utf8Literal L>
consteval auto Encode() {
    std::array<char, EncodedLength<L>() + 1> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i < L.Length();) {
        int b = FromUnicode(DecodeUtf8(L.bytes, L.Length(), i));
        if (b < 0) throw "character not in Windows-1251 in a text literal";
        out[o++] = static_cast<char>(static_cast<unsigned char>(b));
    }
    out[o] = '\0';
    return out;
}

template <Utf8Literal L>
struct Holder {
    static constexpr auto value = Encode<L>();
};

}  // namespace cp1251_detail

// "Служебный"_w1251: a std::string_view over static zero-terminated Windows-1251 bytes.
template <cp1251_detail::Utf8Literal L>
constexpr std::string_view operator""_w1251() {
    const auto& v = cp1251_detail::Holder<L>::value;
    return std::string_view(v.data(), v.size() - 1);
}

}  // namespace pt::base

namespace pt {
using base::operator""_w1251;
}
