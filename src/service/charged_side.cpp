/*
 * Accumulates what closed services charged, so that later charges can be reduced by it. Notes add
 * up from one Add to the next, while talk keeps the furthest second paid.
 */
#include "src/service/charged_side.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "src/base/comma_list.h"
#include "src/blank/comma_list_difference.h"

namespace pt::service {

void tChargedSide::Add(const std::string& notes, std::int32_t talk, std::int32_t interval) {
    std::vector<std::string> items = base::ReadCommaList(Notes);
    for (std::string& item : base::ReadCommaList(notes)) items.push_back(std::move(item));
    Notes = base::WriteCommaList(items);
    std::int64_t paid = std::max(talk, 0);
    // Rounds up to whole intervals: 61 seconds at 60 give (61 + 59) / 60 * 60 = 120. The sum is
    // 64-bit so that it cannot overflow before the clamp below.
    if (interval > 0) paid = (paid + interval - 1) / interval * interval;
    // The maximum, not a sum, because each talk counts from the start of the same call.
    Talk = std::max(Talk, std::int32_t(std::min<std::int64_t>(paid, INT32_MAX)));
    Closed = true;
}

std::string tChargedSide::UnchargedNotes(const std::string& notes) const {
    return Closed ? blank::CommaListDifference(notes, Notes) : notes;
}

std::int32_t tChargedSide::UnchargedTalk(std::int32_t talk) const {
    return Closed ? std::max(talk - Talk, 0) : talk;
}

bool tChargedSide::Covers(const std::string& notes, std::int32_t talk) const {
    return Closed && UnchargedNotes(notes).empty() && UnchargedTalk(talk) == 0;
}

}  // namespace pt::service
