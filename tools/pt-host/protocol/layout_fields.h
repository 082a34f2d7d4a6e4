// Small shared look-ups over one layout: a field by name, the fields to use for a record
// (the header alone when the code is unknown), and whole numbers read from a record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host {

const FieldLayout* FindField(const RecordLayout& layout, std::string_view name);
// The layout's fields, or the direction's header fields for no layout or one without a record.
const std::vector<FieldLayout>& FieldsFor(Direction direction, const RecordLayout* layout);
bool FieldInside(const FieldLayout& field, std::size_t size);
// A signed whole-number field of the record, when it lies inside the bytes.
std::optional<std::int64_t> ReadInteger(const FieldLayout& field, std::span<const std::uint8_t> bytes);
// PM_GET_PROPERTY and PM_SET_PROPERTY type their Value by the property id.
bool IsPropertyValue(const RecordLayout& layout, const FieldLayout& field);
// Bytes of an area of `length` (items for I32 areas).
std::uint64_t AreaBytes(const DataAreaLayout& area, std::int64_t length);

}  // namespace pt::host
