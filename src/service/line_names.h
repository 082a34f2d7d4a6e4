// The words the host describes a channel's line type and direction with, and the tests the
// service blank builds on them. Words match as whole texts, byte for byte, letter case
// significant.
#pragma once

#include <cstdint>
#include <string_view>

namespace pt::service {

// Line types (channel description item 2).
bool IsTrunkLineType(std::string_view line_type);  // "ПА", "МГЛ" or "АДАСЭ(д)"
bool IsSLMLineType(std::string_view line_type);    // "СЛМ"
// Directions (channel description item 3).
bool IsOutgoingDirection(std::string_view direction);  // "исход"
bool IsIncomingDirection(std::string_view direction);  // "входящ"

// The same asked of the host about a channel; false when the host gives no description.
bool IsTrunkLine(std::int32_t channel);
bool IsSLMLine(std::int32_t channel);
bool IsOutgoingLine(std::int32_t channel);

}  // namespace pt::service
