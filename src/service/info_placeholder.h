// The placeholders of an account panel template.
//
// A placeholder starts with "%" and an ASCII letter; its name runs on over ASCII letters,
// digits and "_". Right after the name it may carry a format in square brackets: "[]" is
// the default format, and a "[" that is never closed takes the rest of the template. A
// "%" followed by anything but a letter is a placeholder of its own with an empty name and
// no format (so a lone "%" disappears from the page).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace pt::service {

struct tInfoPlaceholder {
    std::size_t Begin = 0;    // offset of the "%"
    std::size_t End = 0;      // just past the name, or past the "]" (or the template) of its format
    std::string_view Name;    // as written; empty for a "%" without a letter
    std::string_view Format;  // between the brackets; empty without brackets or for "[]"
};

// The first placeholder that starts at or after `from`; nothing when there is none.
std::optional<tInfoPlaceholder> FindInfoPlaceholder(std::string_view text, std::size_t from);

}  // namespace pt::service
