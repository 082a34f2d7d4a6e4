// Look-ups over one layout shared by decoding and packing.
#include "tools/pt-host/protocol/layout_fields.h"

#include "tools/pt-host/protocol/field_codec.h"
#include "tools/pt-host/protocol/layout_builders.h"

namespace pt::host {

// Answers questions about one layout: which fields apply, whether a field fits the bytes at hand,
// which whole number it holds and how long a data area is. The functions keep no state. An unknown
// field name gives null, so callers must test the pointer.
const FieldLayout* FindField(const RecordLayout& layout, std::string_view name) {
    for (const FieldLayout& field : layout.fields)
        if (field.name == name) return &field;
    return nullptr;
}

const std::vector<FieldLayout>& FieldsFor(Direction direction, const RecordLayout* layout) {
    if (layout && !layout->fields.empty()) return layout->fields;
    return direction == Direction::Tariff ? layouts::TariffHeaderFields() : layouts::MessageHeaderFields();
}

bool FieldInside(const FieldLayout& field, std::size_t size) {
    // Subtracting after the first test avoids the wrap that offset + width could have.
    return field.offset <= size && field.width <= size - field.offset;
}

std::optional<std::int64_t> ReadInteger(const FieldLayout& field, std::span<const std::uint8_t> bytes) {
    if (!FieldInside(field, bytes.size()) || field.width == 0 || field.width > 8) return std::nullopt;
    const std::uint64_t raw = ReadLittleEndian(bytes.subspan(field.offset, field.width));
    if (field.width == 8) return std::int64_t(raw);
    // Moves the field's sign bit up to bit 63 so that shifting back extends it: for width 2 the
    // shift is 48, and 0xFFFF becomes -1.
    const unsigned shift = unsigned(64 - 8 * field.width);
    return std::int64_t(raw << shift) >> shift;
}

bool IsPropertyValue(const RecordLayout& layout, const FieldLayout& field) {
    return layout.direction == Direction::Message &&
           (layout.code == PM_GET_PROPERTY || layout.code == PM_SET_PROPERTY) && field.name == "Value";
}

std::uint64_t AreaBytes(const DataAreaLayout& area, std::int64_t length) {
    if (length <= 0) return 0;
    // An I32 area of length 3 takes 12 bytes.
    return area.kind == FieldKind::I32 ? std::uint64_t(length) * 4 : std::uint64_t(length);
}

}  // namespace pt::host
