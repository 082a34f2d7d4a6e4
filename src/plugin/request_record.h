// A record the plug-in sends to the host: its own zero-filled block with Size set, freed
// when it goes out of scope, whatever the request did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/base/record_view.h"

namespace pt::plugin {

class tRequestRecord {
public:
    explicit tRequestRecord(std::size_t size) : tRequestRecord(size, std::uint32_t(size)) {}
    // A block longer than the record's Size, for requests whose reply room is a capacity
    // field rather than Size.
    tRequestRecord(std::size_t allocated, std::uint32_t declared_size);

    // The whole block.
    base::RecordView View() { return base::RecordView(bytes_.data(), bytes_.size()); }
    void* Data() { return bytes_.data(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace pt::plugin
