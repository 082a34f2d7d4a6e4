// Property values by id: the ids' types as the blank writes and reads them.
#include "tools/pt-host/protocol/property_value.h"

#include <algorithm>

#include "include/pt_plugin.h"
#include "tools/pt-host/protocol/field_codec.h"

namespace pt::host {
namespace {

// Turns a property's value area into text and back, with the type chosen by the property id.
// Formatting and parsing share ShapeOf, so both directions agree on kind and width, and
// field_codec does the conversion. Letter values have two parts and are handled before ShapeOf is
// asked.
struct ValueShape {
    FieldKind kind;
    std::size_t width;  // 0: a zero-terminated text filling the area
};

ValueShape ShapeOf(std::int32_t id) {
    switch (id) {
    case PM_PROP_PROC_TIME:
    case PM_PROP_EXEC_TIME: return {FieldKind::DateTime, 8};
    case PM_PROP_COST: return {FieldKind::F64, 8};
    case PM_PROP_CALL_LETTERS:
    case PM_PROP_TEXT1:
    case PM_PROP_TEXT2: return {FieldKind::Chars, 0};
    case PM_PROP_SESSION_HANDLE: return {FieldKind::Handle, 4};
    // Ids without a case are taken as int32. Letter ids would land here too, so IsLetterValue must
    // be tested first.
    default: return {FieldKind::I32, 4};
    }
}

bool IsLetterValue(std::int32_t id) { return id == PM_PROP_LETTER_VALUE_A || id == PM_PROP_LETTER_VALUE_B; }

}  // namespace

std::string FormatPropertyValue(std::int32_t property_id, std::span<const std::uint8_t> area) {
    if (IsLetterValue(property_id)) {
        if (area.size() < 5) return FormatField(FieldKind::Bytes, area);
        return FormatField(FieldKind::I32, area.first(4)) + " " + FormatField(FieldKind::Char, area.subspan(4, 1));
    }
    const ValueShape shape = ShapeOf(property_id);
    // Width 0 takes the whole area; a fixed-width value uses only the leading bytes.
    const std::size_t width = shape.width ? shape.width : area.size();
    if (area.size() < width || width == 0) return FormatField(FieldKind::Bytes, area);
    return FormatField(shape.kind, area.first(width));
}

bool ParsePropertyValue(std::int32_t property_id, std::string_view text, std::span<std::uint8_t> area,
                        std::string& error) {
    // Parsing fills only the value's own bytes: after an int32 in a 256-byte area, the other 252
    // would keep old content. The area is cleared even when parsing then fails.
    std::fill(area.begin(), area.end(), std::uint8_t(0));
    if (IsLetterValue(property_id)) {
        // Splits at the last space: "12 A" gives the number "12" and the letter "A".
        const std::size_t space = text.rfind(' ');
        if (space == std::string_view::npos || area.size() < 5) {
            error = "a letter value is given as \"<number> <letter>\"";
            return false;
        }
        return ParseField(FieldKind::I32, text.substr(0, space), area.first(4), error) &&
               ParseField(FieldKind::Char, text.substr(space + 1), area.subspan(4, 1), error);
    }
    const ValueShape shape = ShapeOf(property_id);
    const std::size_t width = shape.width ? shape.width : area.size();
    if (area.size() < width || width == 0) {
        error = "the value area is too small for property " + std::to_string(property_id);
        return false;
    }
    return ParseField(shape.kind, text, area.first(width), error);
}

}  // namespace pt::host
