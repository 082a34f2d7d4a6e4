// Comma-list helpers the service blank and its form share (the list rules are those of
// src/base/comma_list.h).
#pragma once

#include <string>
#include <string_view>

namespace pt::forms {

// Item `n` of the trimmed comma text, itself trimmed; empty for an index outside the list.
std::string CommaItem(std::string_view commaText, int n);

// The items of `listB` that are not in `listA` (letter case ignored), in B's order, as a
// comma text.
std::string CommaListMinus(std::string_view listA, std::string_view listB);

}  // namespace pt::forms
