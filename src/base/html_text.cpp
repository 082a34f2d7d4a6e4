/*
 * Replaces markup characters by entities in one pass, so the ampersands of the entities it writes
 * are not escaped again.
 */
#include "src/base/html_text.h"

namespace pt::base {

namespace {

// An empty result means the character is copied.
std::string_view EntityOf(char c) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&#39;";
        default: return {};
    }
}

}  // namespace

// The set has to match the cases of EntityOf.
bool NeedsHtmlEscape(std::string_view text) { return text.find_first_of("&<>\"'") != std::string_view::npos; }

std::string EscapeHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const std::string_view entity = EntityOf(c);
        if (entity.empty()) {
            out += c;
        } else {
            out += entity;
        }
    }
    return out;
}

}  // namespace pt::base
