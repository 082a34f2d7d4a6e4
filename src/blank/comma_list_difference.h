// Comma list A without the items found in comma list B, each item of B cancelling one
// equal item of A (letter case ignored): A = 1,2,2,3 and B = 2,4 give 1,2,3. The result
// is written back as a comma list.
#pragma once

#include <string>
#include <string_view>

namespace pt::blank {

std::string CommaListDifference(std::string_view a, std::string_view b);

}  // namespace pt::blank
