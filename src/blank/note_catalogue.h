// The service-note catalogue of the tariff subsystem (sub-request 70): the record, its
// items, and the tag into which an item's descriptor flags, number and group are packed.
//
// A descriptor "!<digits>" carries a number (its low byte); otherwise leading "@", "^" and
// "~" carry the flags 1, 2 and 4. tag = flags + number × 256 + group × 65536, as a 32-bit
// value (a group of 32768 or more makes it negative).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/record_view.h"

namespace pt::blank {

inline constexpr std::size_t kNoteCatalogueSize = 7660;
inline constexpr std::int32_t kNoteCatalogueCapacity = 100;

inline constexpr std::int32_t kNoteFlagAt = 1;     // "@"
inline constexpr std::int32_t kNoteFlagCaret = 2;  // "^"
inline constexpr std::int32_t kNoteFlagTilde = 4;  // "~"

struct tNoteCatalogueItem {
    std::uint16_t Group = 0;
    std::string Code;        // up to 12 characters
    std::string Descriptor;  // up to 48 characters, as sent
};

struct tNoteDescriptor {
    std::int32_t Flags = 0;
    std::int32_t Number = 0;  // 0..255
};

// The argument, the capacity and the item offset, and each item's own size.
void FillNoteCatalogue(const base::RecordView& record, std::int32_t argument);
// The reply's items: as many as its count says, never more than the capacity, none for a
// negative count.
std::vector<tNoteCatalogueItem> ReadNoteCatalogue(const base::RecordView& record);

// Flags and number of a descriptor (trimmed first).
tNoteDescriptor DecodeNoteDescriptor(std::string_view descriptor);
std::int32_t NoteTag(const tNoteDescriptor& descriptor, std::uint16_t group);

std::int32_t NoteTagFlags(std::int64_t tag);
std::int32_t NoteTagNumber(std::int64_t tag);
std::uint16_t NoteTagGroup(std::int64_t tag);

}  // namespace pt::blank
