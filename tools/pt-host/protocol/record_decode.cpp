// Decoding a record by its layout into named text values, reading only bytes that are
// there: a field or area that reaches past the end is left out.
#include <algorithm>

#include "tools/pt-host/protocol/field_codec.h"
#include "tools/pt-host/protocol/layout_fields.h"
#include "tools/pt-host/protocol/property_value.h"

namespace pt::host {
namespace {

// Turns a record's bytes into a list of names and text values: first the fields in layout order,
// then the data areas. For HR_TARIFF_REQUEST the nested tariff record is cut out and passed
// through Decode again, its names prefixed with "tariff.". The spans passed around are views of
// the caller's bytes, so those must outlive them.
constexpr std::size_t kTariffLengthOffset = 9;
constexpr std::size_t kTariffRecordOffset = 13;
constexpr std::size_t kSubRequestOffset = 4;

std::string DecodeField(const RecordLayout* layout, const FieldLayout& field, std::span<const std::uint8_t> bytes) {
    // Needs a field already tested with FieldInside, as Decode does, because subspan does not
    // check its range.
    const std::span<const std::uint8_t> own = bytes.subspan(field.offset, field.width);
    if (layout && IsPropertyValue(*layout, field)) {
        const FieldLayout* id = FindField(*layout, "PropertyId");
        // Without a readable id the value falls through to its listed kind.
        if (const auto value = id ? ReadInteger(*id, bytes) : std::nullopt)
            return FormatPropertyValue(std::int32_t(*value), own);
    }
    return FormatField(field.kind, own);
}

std::string JoinInts(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Stops before an incomplete item: 10 bytes give two numbers.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        if (!text.empty()) text += ", ";
        text += FormatField(FieldKind::I32, bytes.subspan(at, 4));
    }
    return text;
}

// Where an area stands in these bytes, when it is present and wholly inside them.
std::optional<std::span<const std::uint8_t>> AreaOf(const RecordLayout& layout, const DataAreaLayout& area,
                                                    std::span<const std::uint8_t> bytes) {
    const FieldLayout* length_field = FindField(layout, area.length_field);
    const std::optional<std::int64_t> length = length_field ? ReadInteger(*length_field, bytes) : std::nullopt;
    // Holds unless the area names an offset field, whose value then replaces it; a missing or
    // unreadable field makes the area absent.
    std::optional<std::int64_t> offset = std::int64_t(area.fixed_offset);
    if (!area.offset_field.empty()) {
        const FieldLayout* offset_field = FindField(layout, area.offset_field);
        offset = offset_field ? ReadInteger(*offset_field, bytes) : std::nullopt;
    }
    // Refusing negative numbers here keeps the unsigned conversions below from turning them into
    // huge values.
    if (!length || !offset || *length <= 0 || *offset <= 0) return std::nullopt;
    const std::uint64_t count = AreaBytes(area, *length);
    // The offset is tested first so the subtraction cannot wrap. In 30 bytes, an area at 18 may
    // take 12 bytes but not 16.
    if (std::uint64_t(*offset) > bytes.size() || count > bytes.size() - std::uint64_t(*offset)) return std::nullopt;
    return bytes.subspan(std::size_t(*offset), std::size_t(count));
}

std::string DecodeArea(const DataAreaLayout& area, std::span<const std::uint8_t> bytes) {
    switch (area.kind) {
    case FieldKind::I32: return JoinInts(bytes);
    case FieldKind::Chars: return FormatField(FieldKind::Chars, bytes);
    default: return FormatField(FieldKind::Bytes, bytes);
    }
}

void AppendTariff(std::span<const std::uint8_t> request, std::vector<DecodedField>& out) {
    const auto tariff = TariffRecordOf(request);
    if (!tariff) return;
    const std::int32_t sub_request = SubRequestOf(*tariff);
    out.push_back({"tariff", CodeName(Direction::Tariff, sub_request)});
    // The nested call has direction Tariff, so it cannot come back here and the nesting ends at
    // one level.
    for (DecodedField& field : Decode(Direction::Tariff, sub_request, *tariff))
        out.push_back({"tariff." + field.name, std::move(field.value)});
}

}  // namespace

std::vector<DecodedField> Decode(Direction direction, std::int32_t code, std::span<const std::uint8_t> bytes) {
    const RecordLayout* layout = FindLayout(direction, code);
    std::vector<DecodedField> out;
    // An unknown code still gets its direction's header fields decoded.
    for (const FieldLayout& field : FieldsFor(direction, layout))
        if (FieldInside(field, bytes.size())) out.push_back({std::string(field.name), DecodeField(layout, field, bytes)});
    if (!layout) return out;
    for (const DataAreaLayout& area : layout->areas) {
        // Left to AppendTariff, which shows the nested record field by field instead of as one
        // area.
        if (direction == Direction::Request && code == HR_TARIFF_REQUEST) continue;
        if (const auto inside = AreaOf(*layout, area, bytes)) out.push_back({std::string(area.name), DecodeArea(area, *inside)});
    }
    if (direction == Direction::Request && code == HR_TARIFF_REQUEST) AppendTariff(bytes, out);
    return out;
}

std::optional<std::span<const std::uint8_t>> TariffRecordOf(std::span<const std::uint8_t> request) {
    if (request.size() < kTariffRecordOffset) return std::nullopt;
    // As a signed number, a length with its top bit set is negative and is refused below.
    const auto length = std::int32_t(ReadLittleEndian(request.subspan(kTariffLengthOffset, 4)));
    if (length <= 0 || std::size_t(length) > request.size() - kTariffRecordOffset) return std::nullopt;
    return request.subspan(kTariffRecordOffset, std::size_t(length));
}

std::int32_t SubRequestOf(std::span<const std::uint8_t> tariff_record) {
    // Under 8 bytes the code is not complete; the 0 returned looks the same as a stored 0.
    if (tariff_record.size() < kSubRequestOffset + 4) return 0;
    return std::int32_t(ReadLittleEndian(tariff_record.subspan(kSubRequestOffset, 4)));
}

}  // namespace pt::host
