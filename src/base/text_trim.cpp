/*
 * Trimming narrows the caller's view without copying, so the result lives only as long as the
 * original characters; an all-blank text gives an empty view.
 */
#include "src/base/text_trim.h"

namespace pt::base {

std::string_view TrimLeft(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsBlankOrControl(text[begin])) ++begin;
    return text.substr(begin);
}

std::string_view TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

}  // namespace pt::base
