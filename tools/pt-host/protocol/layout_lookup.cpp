// The whole table and the look-ups over it: a layout by direction and code, a code's name,
// and the names of directions and field kinds.
#include <cstdio>

#include "tools/pt-host/protocol/layout_builders.h"

namespace pt::host {

// Joins the message, request and tariff tables into one list and answers look-ups on it. The list
// is built on the first call and then kept unchanged, so the pointers FindLayout returns stay
// valid while the program runs. A code is matched together with its direction.
const std::vector<RecordLayout>& AllLayouts() {
    static const std::vector<RecordLayout> all = [] {
        std::vector<RecordLayout> layouts = layouts::MessageLayouts();
        // The elements of an initializer list are const, so part is a copy whose layouts can be
        // moved out.
        for (auto part : {layouts::RequestLayouts(), layouts::TariffLayouts()})
            for (RecordLayout& layout : part) layouts.push_back(std::move(layout));
        return layouts;
    }();
    return all;
}

const RecordLayout* FindLayout(Direction direction, std::int32_t code) {
    for (const RecordLayout& layout : AllLayouts())
        if (layout.direction == direction && layout.code == code) return &layout;
    return nullptr;
}

std::string CodeName(Direction direction, std::int32_t code) {
    if (const RecordLayout* layout = FindLayout(direction, code)) return std::string(layout->name);
    // The longest result is 0x, eight digits and the zero, 11 bytes; code -1 gives 0xFFFFFFFF.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(code));
    return buffer;
}

std::string_view DirectionName(Direction direction) {
    switch (direction) {
    case Direction::Message: return "message";
    case Direction::Request: return "request";
    case Direction::Tariff: return "tariff";
    }
    // Reached for a value no case names; without a default, compilers can warn about a forgotten
    // enumerator.
    return "?";
}

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::U8: return "u8";
    case FieldKind::U16: return "u16";
    case FieldKind::I32: return "i32";
    case FieldKind::U32: return "u32";
    case FieldKind::I64: return "i64";
    case FieldKind::F64: return "f64";
    case FieldKind::DateTime: return "datetime";
    case FieldKind::Handle: return "handle";
    case FieldKind::Bool: return "bool";
    case FieldKind::Chars: return "char[]";
    case FieldKind::LenText: return "lentext";
    case FieldKind::Bytes: return "bytes";
    case FieldKind::Char: return "letter";
    }
    return "?";
}

}  // namespace pt::host
