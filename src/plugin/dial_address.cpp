/*
 * Fills a new entry and copies all 401 bytes as one block between the entry and a host record, so
 * bytes that have no accessor come through a read and write unchanged.
 */
#include "src/plugin/dial_address.h"

#include <algorithm>

namespace pt::plugin {

tDialAddress tDialAddress::Default() {
    tDialAddress entry;
    entry.SetChannel(-1);
    entry.View().SetI32(kValue4Offset, -2);
    entry.View().SetI32(kValue8Offset, -2);
    return entry;
}

void tDialAddress::ReadFrom(const base::RecordView& record, std::size_t offset) {
    auto source = record.Bytes(offset, kSize);
    std::copy(source.begin(), source.end(), bytes_.begin());
}

void tDialAddress::WriteTo(const base::RecordView& record, std::size_t offset) const {
    auto target = record.Bytes(offset, kSize);
    std::copy(bytes_.begin(), bytes_.end(), target.begin());
}

}  // namespace pt::plugin
