// A record followed by guard bytes that show writes past its Size.
#include "tools/pt-host/validate/guarded_record.h"

#include <algorithm>

namespace pt::host {

// Keeps the record and its guard in one buffer, so a write past Size lands in bytes that
// GuardIntact compares, while View ends at size_. Sizes below 4 are raised to 4, because the Size
// field written at offset 0 needs four bytes.
GuardedRecord::GuardedRecord(std::size_t size) : size_(std::max<std::size_t>(size, 4)), bytes_(size_ + kGuardBytes, 0) {
    std::fill(bytes_.begin() + std::ptrdiff_t(size_), bytes_.end(), kGuardByte);
    View().SetU32(0, std::uint32_t(size_));
}

base::RecordView GuardedRecord::View() const {
    return base::RecordView(const_cast<std::uint8_t*>(bytes_.data()), size_);
}

std::string GuardedRecord::Text(std::size_t offset, std::size_t length) const {
    const auto bytes = View().Bytes(offset, length);
    return std::string(bytes.begin(), bytes.end());
}

bool GuardedRecord::GuardIntact() const {
    return std::all_of(bytes_.begin() + std::ptrdiff_t(size_), bytes_.end(),
                       [](std::uint8_t b) { return b == kGuardByte; });
}

}  // namespace pt::host
