// Values as the workbench writes them for people: date-times as "YYYY-MM-DD hh:mm:ss",
// numbers without trailing zeros, and the reverse for the values a scenario gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pt::host {

std::string DateTimeText(double value);
std::optional<double> ParseDateTime(std::string_view text);
std::string NumberText(double value);
// "65s", "2m", "1h", "1h30m", "90": seconds; nullopt when malformed or negative.
std::optional<std::int64_t> ParseDuration(std::string_view text);

}  // namespace pt::host
