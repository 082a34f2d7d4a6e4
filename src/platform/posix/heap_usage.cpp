// The heap as the allocator in use counts it. AddressSanitizer and valgrind replace malloc
// and know each block's size; glibc's own malloc tells its chunks only (mallinfo2), which is
// the figure of a plain build.
#include "src/platform/heap_usage.h"

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PT_HEAP_OF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PT_HEAP_OF_ASAN 1
#endif
#endif

#if defined(PT_HEAP_OF_ASAN)
// From the sanitizer's allocator interface, which not every compiler ships as a header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes(void);
#elif __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define PT_HEAP_OF_VALGRIND 1
#endif

namespace pt::platform {

namespace {

#if defined(PT_HEAP_OF_VALGRIND)
// Memcheck keeps freed blocks aside for a while and counts them in its mallinfo(); a leak
// search (summary only) counts the live blocks themselves.
HeapInUse ValgrindHeap() {
    VALGRIND_DO_QUICK_LEAK_CHECK;
    unsigned long leaked = 0, dubious = 0, reachable = 0, suppressed = 0;
    VALGRIND_COUNT_LEAKS(leaked, dubious, reachable, suppressed);
    return {std::uint64_t(leaked) + dubious + reachable + suppressed, true};
}
#endif

}  // namespace

std::optional<HeapInUse> HeapBytesInUse() {
#if defined(PT_HEAP_OF_ASAN)
    return HeapInUse{std::uint64_t(__sanitizer_get_current_allocated_bytes()), true};
#else
#if defined(PT_HEAP_OF_VALGRIND)
    if (RUNNING_ON_VALGRIND) return ValgrindHeap();
#endif
    const struct mallinfo2 info = ::mallinfo2();
    // A program that got this far allocated something: glibc's arenas being empty means its
    // malloc is not the one in use (valgrind's, in a build without its header).
    if (info.arena == 0 && info.hblkhd == 0) return std::nullopt;
    // Blocks glibc keeps in its per-thread caches for reuse count as in use here too.
    return HeapInUse{std::uint64_t(info.uordblks) + std::uint64_t(info.hblkhd), false};
#endif
}

}  // namespace pt::platform
