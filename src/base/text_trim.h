// Trimming drops control characters and blanks (codes 0 to 32) at the ends of a text.
#pragma once

#include <string_view>

namespace pt::base {

// True for the bytes that trimming drops: codes 0 to 32.
constexpr bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

}  // namespace pt::base
