// Building a record from its layout and text values, as a host (or a test) would fill it:
// presets first, then the values given, then the data areas behind the fixed part.
#include <algorithm>
#include <set>

#include "src/base/win1251.h"
#include "tools/pt-host/protocol/field_codec.h"
#include "tools/pt-host/protocol/layout_fields.h"
#include "tools/pt-host/protocol/property_value.h"

namespace pt::host {
namespace {

// A data area's content is never larger than this; a record is a message, not a file.
constexpr std::size_t kMaxArea = 16u << 20;

// Compares names exactly and returns a pointer into the layout's own vector, so it stays good only
// while that layout lives; nullptr means the layout has no such area.
const DataAreaLayout* FindArea(const RecordLayout& layout, std::string_view name) {
    for (const DataAreaLayout& area : layout.areas)
        if (area.name == name) return &area;
    return nullptr;
}

bool SetField(const FieldLayout& field, std::string_view text, std::vector<std::uint8_t>& record, std::string& error) {
    // The bounds test must come before the subspan below, which is undefined behaviour when offset
    // plus width passes the end of the record.
    if (!FieldInside(field, record.size())) {
        error = "field " + std::string(field.name) + " lies outside the record";
        return false;
    }
    if (ParseField(field.kind, text, std::span(record).subspan(field.offset, field.width), error)) return true;
    error = std::string(field.name) + ": " + error;
    return false;
}

// The area's bytes on the wire and its length as its length field counts it.
bool EncodeArea(const DataAreaLayout& area, const std::string& text, std::string& bytes, std::int64_t& length,
                std::string& error) {
    if (area.kind == FieldKind::Chars) {
        bytes = base::Utf8ToCp1251(text);
        // Converting back and comparing finds characters that the one-byte code page cannot hold,
        // so they are refused instead of being stored altered.
        if (base::Cp1251ToUtf8(bytes) != text) {
            error = std::string(area.name) + ": characters outside Windows-1251";
            return false;
        }
        // Taken before the zero is appended, so the length field leaves the terminator out: "abc"
        // gives length 3 but 4 bytes.
        length = std::int64_t(bytes.size());
        bytes.push_back('\0');  // read as a zero-terminated text by some receivers
        return true;
    }
    if (area.kind == FieldKind::I32) {
        std::string item;
        std::vector<std::string> items;
        // The added comma flushes the last item. Empty items are dropped, so "5, 7" and "5,,7"
        // both give two numbers, and an empty text gives none.
        for (char c : text + ",") {
            if (c == ',' || c == ' ') {
                if (!item.empty()) items.push_back(item);
                item.clear();
            } else {
                item += c;
            }
        }
        for (const std::string& one : items) {
            std::uint8_t value[4]{};
            if (!ParseField(FieldKind::I32, one, value, error)) return false;
            bytes.append(reinterpret_cast<const char*>(value), 4);
        }
        // Counts items, not bytes: "5,7" gives length 2 and 8 bytes.
        length = std::int64_t(items.size());
        return true;
    }
    // Two hex digits make a byte; rounding up keeps room for a trailing odd digit, so ParseField
    // still sees the whole text and decides on it.
    std::vector<std::uint8_t> raw((text.size() + 1) / 2);
    if (!ParseField(FieldKind::Bytes, text, raw, error)) return false;
    bytes.assign(raw.begin(), raw.end());
    length = std::int64_t(raw.size());
    return true;
}

bool PlaceArea(const RecordLayout& layout, const DataAreaLayout& area, const std::string& text,
               const std::map<std::string, std::string>& values, std::vector<std::uint8_t>& record,
               std::string& error) {
    std::string bytes;
    std::int64_t length = 0;
    if (!EncodeArea(area, text, bytes, length, error)) return false;
    if (bytes.size() > kMaxArea) {
        error = std::string(area.name) + " is too large";
        return false;
    }
    // Must be read before the resize. An area with an offset field goes to the current end of the
    // record, so several such areas would follow each other in layout order.
    const std::size_t offset = area.offset_field.empty() ? area.fixed_offset : record.size();
    // Grows only, never shrinks: a 48-byte TariffRecord at 13 ends at 61 and leaves the 62-byte
    // record as it is.
    if (record.size() < offset + bytes.size()) record.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), record.begin() + std::ptrdiff_t(offset));
    const FieldLayout* length_field = FindField(layout, area.length_field);
    // A length the caller named wins; otherwise the real one replaces any preset. Channels "5,7"
    // lands at 4255, so Count goes from 1025 to 2 and ArrayOffset from 155 to 4255.
    if (length_field && !values.contains(std::string(area.length_field)) &&
        !SetField(*length_field, std::to_string(length), record, error))
        return false;
    const FieldLayout* offset_field = area.offset_field.empty() ? nullptr : FindField(layout, area.offset_field);
    if (offset_field && !values.contains(std::string(area.offset_field)) &&
        !SetField(*offset_field, std::to_string(offset), record, error))
        return false;
    return true;
}

// Reads the id back from the record, not from the values, so Pack has to write PropertyId before
// it calls this.
bool SetPropertyValue(const RecordLayout& layout, const FieldLayout& field, const std::string& text,
                      std::vector<std::uint8_t>& record, std::string& error) {
    const FieldLayout* id_field = FindField(layout, "PropertyId");
    const std::optional<std::int64_t> id = id_field ? ReadInteger(*id_field, record) : std::nullopt;
    if (!id) {
        error = "Value needs a PropertyId";
        return false;
    }
    return ParsePropertyValue(std::int32_t(*id), text, std::span(record).subspan(field.offset, field.width), error);
}

// Accepts field and area names alike and reports the first unknown one in the map's sorted order,
// before Pack allocates the record.
bool CheckNames(const RecordLayout& layout, const std::map<std::string, std::string>& values, std::string& error) {
    for (const auto& [name, value] : values) {
        if (FindField(layout, name) || FindArea(layout, name)) continue;
        error = "unknown field " + name + " of " + std::string(layout.name);
        return false;
    }
    return true;
}

}  // namespace

bool Pack(Direction direction, std::int32_t code, const std::map<std::string, std::string>& values,
          std::vector<std::uint8_t>& record, std::string& error) {
    // Cleared first so that an unknown code, an unknown name or a layout without a record leaves
    // no bytes of an earlier call behind.
    record.clear();
    const RecordLayout* layout = FindLayout(direction, code);
    if (!layout) {
        error = "no layout for " + std::string(DirectionName(direction)) + " " + CodeName(direction, code);
        return false;
    }
    if (layout->size == 0) {
        if (values.empty()) return true;
        error = std::string(layout->name) + " travels without a record";
        return false;
    }
    if (!CheckNames(*layout, values, error)) return false;
    // Bytes that no field describes, and fields with neither preset nor value, go out as zero.
    record.assign(layout->size, 0);
    for (const FieldLayout& field : layout->fields)
        if (!field.preset.empty() && !SetField(field, field.preset, record, error)) return false;
    for (const FieldLayout& field : layout->fields) {
        const auto given = values.find(std::string(field.name));
        // Property values wait for the last pass over the fields: their type depends on
        // PropertyId, which may come later in this loop.
        if (given == values.end() || IsPropertyValue(*layout, field)) continue;
        if (!SetField(field, given->second, record, error)) return false;
    }
    // Runs after the fixed fields so that measured lengths and offsets replace the presets, while
    // those the caller gave are kept.
    for (const DataAreaLayout& area : layout->areas) {
        const auto given = values.find(std::string(area.name));
        if (given != values.end() && !PlaceArea(*layout, area, given->second, values, record, error)) return false;
    }
    for (const FieldLayout& field : layout->fields) {
        const auto given = values.find(std::string(field.name));
        if (given != values.end() && IsPropertyValue(*layout, field) &&
            !SetPropertyValue(*layout, field, given->second, record, error))
            return false;
    }
    if (direction == Direction::Tariff && !values.contains("SubRequest"))
        WriteLittleEndian(std::span(record).subspan(4, 4), std::uint32_t(code));
    // Has to come last, because placing an area may have grown the record beyond layout->size.
    if (!values.contains("Size")) WriteLittleEndian(std::span(record).first(4), std::uint32_t(record.size()));
    return true;
}

}  // namespace pt::host
