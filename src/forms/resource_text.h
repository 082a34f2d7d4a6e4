// The plug-in's own resources as text (the account panel templates read them).
#pragma once

#include <string>
#include <string_view>

namespace pt::forms {

// The raw bytes of resource `type`/`name` of the module. With `testOnly`, a text of one NUL
// character when the resource exists. Empty when it does not exist.
std::string LoadResourceText(std::string_view name, std::string_view type, bool testOnly = false);

}  // namespace pt::forms
