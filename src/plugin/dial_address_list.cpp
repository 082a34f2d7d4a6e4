/*
 * Keeps entries in a fixed array behind a count and copies both to and from a host image as one
 * block.
 */
#include "src/plugin/dial_address_list.h"

#include <algorithm>
#include <utility>

namespace pt::plugin {

const tDialAddress* tRMTDialAddressList::GetEntry(std::int32_t index) const {
    // Count bounds the index, not the array size, so bytes left in slots after Clear are not
    // handed out.
    if (index < 0 || index >= Count) return nullptr;
    return &Entries[std::size_t(index)];
}

tDialAddress* tRMTDialAddressList::GetEntry(std::int32_t index) {
    return const_cast<tDialAddress*>(std::as_const(*this).GetEntry(index));
}

void tRMTDialAddressList::Add(const tDialAddress& entry) {
    if (Count >= kMaxCount) return;
    Entries[std::size_t(Count)] = entry;
    ++Count;
}

void tRMTDialAddressList::WriteImage(const base::RecordView& record, std::size_t offset) const {
    base::RecordView image = record.Sub(offset, kImageSize);
    image.SetI32(0, Count);
    // Slot i starts at 4 + 401 * i, so slot 2 lies at 806.
    for (std::size_t i = 0; i < kSlots; ++i) Entries[i].WriteTo(image, 4 + i * tDialAddress::kSize);
}

void tRMTDialAddressList::ReadImage(const base::RecordView& record, std::size_t offset) {
    base::RecordView image = record.Sub(offset, kImageSize);
    // Add and GetEntry index Entries by Count, so a host count of 25 must become 10 and -3 become
    // 0.
    Count = std::clamp(image.I32(0), 0, kMaxCount);
    for (std::size_t i = 0; i < kSlots; ++i) Entries[i].ReadFrom(image, 4 + i * tDialAddress::kSize);
}

}  // namespace pt::plugin
