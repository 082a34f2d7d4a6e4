/*
 * Picks single items out of comma texts and subtracts one comma list from another, leaving the
 * splitting, matching and joining to the base list functions.
 */
#include "src/forms/comma_items.h"

#include <vector>

#include "src/base/comma_list.h"
#include "src/base/text_trim.h"

namespace pt::forms {

std::string CommaItem(std::string_view commaText, int n) {
    const std::vector<std::string> items = base::ReadCommaList(base::Trim(commaText));
    if (n < 0 || n >= int(items.size())) return {};
    return std::string(base::Trim(items[std::size_t(n)]));
}

std::string CommaListMinus(std::string_view listA, std::string_view listB) {
    const std::vector<std::string> a = base::ReadCommaList(listA);
    std::vector<std::string> rest;
    // The result is never searched, so this loop drops no repeats within B.
    for (std::string& item : base::ReadCommaList(listB))
        if (base::FindCommaItem(a, item) < 0) rest.push_back(std::move(item));
    return base::WriteCommaList(rest);
}

}  // namespace pt::forms
