/*
 * Answers for a kind with a single payment code.
 */
#include "src/plugin/blank_class.h"

namespace pt::plugin {

bool tBlankClass::GetPaymentCodes(std::span<std::int32_t> codes, std::int32_t& count) const {
    const bool room = !codes.empty();
    if (room) codes[0] = PaymentCodeOf(GetPaymentTypeId());
    // Set even without room, so an empty span still learns the count.
    count = 1;
    return room;
}

}  // namespace pt::plugin
