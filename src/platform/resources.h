// The module's embedded resources (form layouts, HTML templates) by type and name.
#pragma once

#include <optional>
#include <string_view>

namespace pt::platform {

// The bytes of the resource; type and name are matched without regard to ASCII letter case.
std::optional<std::string_view> FindResource(std::string_view type, std::string_view name);

}  // namespace pt::platform
