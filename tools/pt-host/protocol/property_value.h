// The value area of PM_GET_PROPERTY / PM_SET_PROPERTY holds a value whose type the property
// id decides: int32, handle, date-time, double, text, or an int32 followed by a letter.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pt::host {

std::string FormatPropertyValue(std::int32_t property_id, std::span<const std::uint8_t> area);
// Writes the value into the area (zero-filled first); false + error when it does not fit.
bool ParsePropertyValue(std::int32_t property_id, std::string_view text, std::span<std::uint8_t> area,
                        std::string& error);

}  // namespace pt::host
