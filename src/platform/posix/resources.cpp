/*
 * Finds an embedded resource by walking the table from its start and comparing type and name; the
 * first match wins, and the answer is a view of the table's own bytes, not a copy.
 */
#include "src/platform/resources.h"

#include <algorithm>

#include "src/platform/embedded_resources.h"

namespace pt::platform {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

}  // namespace

std::optional<std::string_view> FindResource(std::string_view type, std::string_view name) {
    // An entry with a null type ends the table.
    for (const EmbeddedResource* r = kEmbeddedResources; r->type != nullptr; ++r) {
        if (SameIgnoringAsciiCase(r->type, type) && SameIgnoringAsciiCase(r->name, name))
            return std::string_view(r->data, r->size);
    }
    return std::nullopt;
}

}  // namespace pt::platform
