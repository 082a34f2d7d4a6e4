// What the allocator says about the memory the process holds; implemented per platform.
// A whole working session is checked with it: the heap in use after it must be back to
// where it was after start-up.
#pragma once

#include <cstdint>
#include <optional>

namespace pt::platform {

struct HeapInUse {
    std::uint64_t bytes = 0;
    // The blocks' own bytes, the same for the same blocks whatever came before. Otherwise
    // the allocator's chunks: rounded up, and sometimes a chunk handed out whole with a rest
    // too small to split off, so the same blocks may count a little more or less.
    bool exact = false;
};

// The heap the process's blocks occupy at this moment (allocated, not yet freed); nullopt
// when the allocator in use cannot tell.
std::optional<HeapInUse> HeapBytesInUse();

}  // namespace pt::platform
