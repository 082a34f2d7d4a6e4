// The C runtime's heap, which malloc and operator new of the module and its host draw from,
// walked block by block.
#include "src/platform/heap_usage.h"

#include <malloc.h>

namespace pt::platform {

std::optional<HeapInUse> HeapBytesInUse() {
    _HEAPINFO entry{};
    entry._pentry = nullptr;
    std::uint64_t used = 0;
    int status = _HEAPOK;
    while ((status = ::_heapwalk(&entry)) == _HEAPOK)
        if (entry._useflag == _USEDENTRY) used += entry._size;
    if (status == _HEAPEMPTY) return HeapInUse{0, false};
    // A damaged heap or a runtime that cannot walk it tells nothing sure.
    if (status != _HEAPEND) return std::nullopt;
    // The sizes are the heap's entries as the runtime reports them; whether they are the
    // blocks' own sizes depends on the runtime, so no more is claimed.
    return HeapInUse{used, false};
}

}  // namespace pt::platform
