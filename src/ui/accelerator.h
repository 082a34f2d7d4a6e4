// Accelerators of captions: "&" followed by the character, found anywhere in the caption and
// compared in upper case (Windows-1251 letters included).
#pragma once

#include <string>
#include <string_view>

namespace pt::ui {

bool HasAccelerator(std::string_view caption, char ch);

// The caption as shown: "&&" becomes "&", a single "&" disappears. `underlined` gets the
// index (in the result) of the character that follows the first single "&", or -1.
std::string StripAccelerator(std::string_view caption, int* underlined = nullptr);

}  // namespace pt::ui
