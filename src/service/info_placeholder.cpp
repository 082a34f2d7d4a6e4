/*
 * Scans a template for one placeholder at a time; a caller walks the text by passing the last End
 * as the next from. End lies past Begin, so such a loop always advances. Name and Format are views
 * into the text and must not outlive it.
 */
#include "src/service/info_placeholder.h"

namespace pt::service {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

std::optional<tInfoPlaceholder> FindInfoPlaceholder(std::string_view text, std::size_t from) {
    const std::size_t percent = text.find('%', from);
    if (percent == std::string_view::npos) return std::nullopt;
    tInfoPlaceholder found;
    found.Begin = percent;
    std::size_t pos = percent + 1;
    if (pos >= text.size() || !IsAsciiLetter(text[pos])) {
        found.End = pos;
        return found;
    }
    while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    found.Name = text.substr(percent + 1, pos - percent - 1);
    if (pos < text.size() && text[pos] == '[') {
        const std::size_t close = text.find(']', pos + 1);
        const std::size_t format_end = close == std::string_view::npos ? text.size() : close;
        // In "a%Sum[0.0]b" the brackets sit at 5 and 9, so Format is the 3 characters from 6 and
        // End becomes 10.
        found.Format = text.substr(pos + 1, format_end - pos - 1);
        pos = close == std::string_view::npos ? text.size() : close + 1;
    }
    found.End = pos;
    return found;
}

}  // namespace pt::service
