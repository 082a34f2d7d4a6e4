// The dial addresses of one call letter of a blank: a fixed array with a count, copied
// whole into the host's PM_GET_DIAL_ADDRESSES record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "src/base/record_view.h"
#include "src/plugin/dial_address.h"

namespace pt::plugin {

class tRMTDialAddressList {
public:
    static constexpr std::int32_t kMaxCount = 10;
    static constexpr std::size_t kSlots = 11;  // the host image has room for 11
    // Count (int32) and all 11 slots.
    static constexpr std::size_t kImageSize = 4 + kSlots * tDialAddress::kSize;

    void Clear() { Count = 0; }  // the slots keep their bytes
    std::int32_t GetCount() const { return Count; }
    // Nil when the index is outside 0 .. Count - 1.
    const tDialAddress* GetEntry(std::int32_t index) const;
    tDialAddress* GetEntry(std::int32_t index);
    // Drops the entry silently when the list is full.
    void Add(const tDialAddress& entry);

    // The image: Count at offset, the 11 slots behind it, unused slots as they are.
    void WriteImage(const base::RecordView& record, std::size_t offset) const;
    // Reads an image back; a count outside 0 .. 10 is taken as the nearest bound.
    void ReadImage(const base::RecordView& record, std::size_t offset);

private:
    std::int32_t Count = 0;
    std::array<tDialAddress, kSlots> Entries{};
};

}  // namespace pt::plugin
