// Windows-1251 text: letter case and comparison that know the Cyrillic letters, and
// conversion to and from Unicode for the few places that leave the code page (files,
// the screen).
#pragma once

#include <string>
#include <string_view>

namespace pt::base {

// Upper and lower case of one byte: ASCII, Cyrillic А-Я/а-я, Ё/ё and the other letter pairs
// of the code page (Ђ/ђ, Ѓ/ѓ, Љ/љ, Њ/њ, Ќ/ќ, Ћ/ћ, Џ/џ, Ў/ў, Ј/ј, Ґ/ґ, Є/є, Ї/ї, І/і, Ѕ/ѕ).
// Any other byte comes back unchanged.
char UpperChar(char c);
char LowerChar(char c);

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Case-insensitive comparison: the texts are compared byte by byte after upper-casing, bytes
// taken as unsigned, a proper prefix first. Returns <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// The unassigned byte 0x98 maps to U+0098 and back, so every byte string survives a round trip.
std::string Cp1251ToUtf8(std::string_view text);
std::u16string Cp1251ToUtf16(std::string_view text);

// Characters the code page lacks and malformed UTF-8 bytes become '?'.
std::string Utf8ToCp1251(std::string_view text);

}  // namespace pt::base
