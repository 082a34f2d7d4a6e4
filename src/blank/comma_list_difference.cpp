/*
 * Subtracts the lists in two passes: the items of B are counted, then A is walked in order, each
 * match using up one count.
 */
#include "src/blank/comma_list_difference.h"

#include <unordered_map>
#include <vector>

#include "src/base/comma_list.h"
#include "src/base/win1251.h"

namespace pt::blank {

std::string CommaListDifference(std::string_view a, std::string_view b) {
    // Counted by upper-cased item, so long lists cost no search per item.
    std::unordered_map<std::string, int> toCancel;
    for (const std::string& item : base::ReadCommaList(b)) ++toCancel[base::UpperCase(item)];
    std::vector<std::string> kept;
    for (std::string& item : base::ReadCommaList(a)) {
        const auto found = toCancel.find(base::UpperCase(item));
        if (found != toCancel.end() && found->second > 0) {
            // The earliest equal items of A go first: A = x,X,x and B = X leave X,x.
            --found->second;
            continue;
        }
        kept.push_back(std::move(item));
    }
    return base::WriteCommaList(kept);
}

}  // namespace pt::blank
