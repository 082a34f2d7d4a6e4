/*
 * Copies a found resource's bytes into a string; only testOnly tells an empty resource from a
 * missing one.
 */
#include "src/forms/resource_text.h"

#include "src/platform/resources.h"

namespace pt::forms {

std::string LoadResourceText(std::string_view name, std::string_view type, bool testOnly) {
    const auto bytes = platform::FindResource(type, name);
    if (!bytes) return {};
    if (testOnly) return std::string(1, '\0');
    return std::string(*bytes);
}

}  // namespace pt::forms
