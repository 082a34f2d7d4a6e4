/*
 * Fills the note catalogue record for the request, reads the items out of the reply, and packs a
 * decoded descriptor and a group into one integer tag and back. Filling comes before the exchange
 * and reading after it, because one field holds the capacity first and the item count later.
 * Reading leaves descriptors as text; decoding is a separate step.
 */
#include "src/blank/note_catalogue.h"

#include <algorithm>

#include "src/base/text_trim.h"

namespace pt::blank {

namespace {

constexpr std::size_t kArgument = 48;
constexpr std::size_t kCount = 52;  // capacity in, item count out
constexpr std::size_t kItemOffsetField = 56;
// The items fill the record to its end: 60 + 100 × 76 = 7660, which is kNoteCatalogueSize, so
// these numbers must change together.
constexpr std::size_t kFirstItem = 60;
constexpr std::size_t kItemSize = 76;
constexpr std::size_t kItemGroup = 4;
constexpr std::size_t kItemCode = 8;
constexpr std::size_t kItemCodeLength = 12;
constexpr std::size_t kItemDescriptor = 24;
constexpr std::size_t kItemDescriptorLength = 48;

base::RecordView Item(const base::RecordView& record, std::size_t index) {
    return record.Sub(kFirstItem + index * kItemSize, kItemSize);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::int32_t FlagOf(char c) {
    switch (c) {
        case '@': return kNoteFlagAt;
        case '^': return kNoteFlagCaret;
        case '~': return kNoteFlagTilde;
        default: return 0;
    }
}

// The value of the digits, kept to its low byte; digit by digit modulo 256 keeps any
// length of digits from overflowing.
std::int32_t LowByteOfDigits(std::string_view digits) {
    std::uint32_t value = 0;
    // "300" runs through 3 and 30 to 300 & 0xFF = 44; no digits give 0.
    for (char c : digits) value = (value * 10 + std::uint32_t(c - '0')) & 0xFF;
    return std::int32_t(value);
}

}  // namespace

void FillNoteCatalogue(const base::RecordView& record, std::int32_t argument) {
    record.SetI32(kArgument, argument);
    record.SetI32(kCount, kNoteCatalogueCapacity);
    record.SetI32(kItemOffsetField, std::int32_t(kFirstItem));
    for (std::size_t i = 0; i < std::size_t(kNoteCatalogueCapacity); ++i) Item(record, i).SetI32(0, std::int32_t(kItemSize));
}

std::vector<tNoteCatalogueItem> ReadNoteCatalogue(const base::RecordView& record) {
    const std::int32_t count = std::clamp(record.I32(kCount), 0, kNoteCatalogueCapacity);
    std::vector<tNoteCatalogueItem> items;
    items.reserve(std::size_t(count));
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const base::RecordView item = Item(record, i);
        items.push_back({item.U16(kItemGroup), item.ReadChars(kItemCode, kItemCodeLength),
                         item.ReadChars(kItemDescriptor, kItemDescriptorLength)});
    }
    return items;
}

tNoteDescriptor DecodeNoteDescriptor(std::string_view descriptor) {
    std::string_view rest = base::Trim(descriptor);
    tNoteDescriptor decoded;
    // After "!" nothing but the leading digits is kept, so the flag loop below has nothing to
    // read: "!12@" gives number 12 and no flags.
    if (rest.starts_with('!')) {
        rest.remove_prefix(1);
        const auto digits_end = std::find_if_not(rest.begin(), rest.end(), IsDigit);
        rest = rest.substr(0, std::size_t(digits_end - rest.begin()));
        decoded.Number = LowByteOfDigits(rest);
    }
    while (!rest.empty() && FlagOf(rest.front()) != 0) {
        // A repeated sign sets the same bit again, and the first other character ends the loop:
        // "^~x@" gives 2 + 4 = 6.
        decoded.Flags |= FlagOf(rest.front());
        rest.remove_prefix(1);
    }
    return decoded;
}

std::int32_t NoteTag(const tNoteDescriptor& descriptor, std::uint16_t group) {
    // Unsigned arithmetic keeps a large group from overflowing. Number 44 with group 3 gives 11264
    // + 196608 = 207872. Flags and number must stay within 0..255, or they run into the next
    // field.
    const std::uint32_t tag = std::uint32_t(descriptor.Flags) + std::uint32_t(descriptor.Number) * 256u +
                              std::uint32_t(group) * 65536u;
    return std::int32_t(tag);
}

// The masks also drop the sign extension of a negative tag: group 32768 packs to -2147483648, and
// shift and mask return 32768.
std::int32_t NoteTagFlags(std::int64_t tag) { return std::int32_t(tag & 0xFF); }
std::int32_t NoteTagNumber(std::int64_t tag) { return std::int32_t((tag >> 8) & 0xFF); }
std::uint16_t NoteTagGroup(std::int64_t tag) { return std::uint16_t((tag >> 16) & 0xFFFF); }

}  // namespace pt::blank
