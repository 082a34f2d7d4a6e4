// The tariff channel: tariff records travel to the exchange's tariff subsystem nested in
// HR_TARIFF_REQUEST, and the subsystem's text for an error comes back by
// HR_GET_TARIFF_ERROR_TEXT.
#pragma once

#include <cstdint>
#include <string>

namespace pt::plugin {

// Sends a tariff record (its Size at least 48) as sub-request `sub_request` for the blank
// `tariff_key` and copies the reply back into it. Returns the reply's ReplyStatus (0 is
// success) with its ReplyCode through `result_code`; 3 with code 1 when the host did not
// answer; 1 with code 4, nothing sent, for a missing or short record. Never raises.
std::int32_t TariffRequest(std::int32_t sub_request, void* tariff_record, std::int32_t parameter,
                           std::int32_t* result_code, std::int64_t tariff_key);

// The tariff subsystem's text for an error of a tariff database; empty when unanswered.
std::string RequestTariffErrorText(std::int32_t base_index, std::int32_t error_code);

}  // namespace pt::plugin
