/*
 * Turns a text, an integer or a date-time into bytes and leaves all access to the area to Write.
 * Size is read as the room before it is overwritten with the count, so a second write into the
 * same area gets no more room than the first one used.
 */
#include "src/blank/macro_value.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pt::blank {

namespace {

template <class T>
std::array<std::uint8_t, sizeof(T)> LittleEndianBytes(T value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    std::uint64_t bits = 0;
    // The bits are copied, not converted, so a double keeps its pattern. Shifting them out makes
    // 0x01020304 the bytes 04 03 02 01 on any host.
    if constexpr (sizeof(T) == 4) {
        std::uint32_t narrow = 0;
        std::memcpy(&narrow, &value, sizeof narrow);
        bits = narrow;
    } else {
        std::memcpy(&bits, &value, sizeof bits);
    }
    std::array<std::uint8_t, sizeof(T)> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(bits >> (8 * i));
    return bytes;
}

}  // namespace

void tMacroValue::WriteText(std::string_view text) {
    Write(tMacroKind::Text, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void tMacroValue::WriteInt32(std::int32_t value) { Write(tMacroKind::Int32, LittleEndianBytes(value)); }

void tMacroValue::WriteDateTime(double value) { Write(tMacroKind::DateTime, LittleEndianBytes(value)); }

void tMacroValue::Write(tMacroKind kind, std::span<const std::uint8_t> bytes) {
    if (!area_) return;
    if (!area_->Contains(0, kDataOffset))
        throw base::RecordRangeError("value area too small for a macro value");
    const std::size_t room = std::min<std::size_t>(area_->U16(kSizeOffset), area_->Size() - kDataOffset);
    const std::size_t count = std::min(bytes.size(), room);
    area_->SetU8(kKindOffset, std::uint8_t(kind));
    // Skipped for no bytes, as an empty text may come with a null pointer.
    if (count > 0) std::memcpy(area_->Bytes(kDataOffset, count).data(), bytes.data(), count);
    area_->SetU16(kSizeOffset, std::uint16_t(count));
}

}  // namespace pt::blank
