#include "support/memorytuning.h"

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

namespace tavistra {

void keepFreedMemoryForReuse() {
#ifdef M_TRIM_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

void useOneHeapForAllThreads() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
}

namespace {

constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
// Never touched: the heap between its top and the next large-page boundary, kept allocated for good
// so that nothing else is placed there.
void* g_heapSpacer = nullptr;

} // namespace

void growHeapInLargePages() {
#ifdef M_TOP_PAD
    // The C library advises large pages only for a growth of the heap of at least one large page.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    if (g_heapSpacer)
        return;
    // A block larger than any freed one comes from the top of the heap: its address is the top's.
    constexpr std::size_t kProbeSize = 512 * 1024;
    void* probe = std::malloc(kProbeSize);
    if (!probe)
        return;
    const auto top = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    // The large page that holds the heap's present end is only partly inside the heap: touched now, it
    // would come in 4 KB pages. The spacer reaches past it to the next boundary, which makes the heap
    // grow (by the padding above, advised for large pages) before anything is placed beyond.
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (end < top || end - top > kLargePage * 16)
        return; // not a contiguous heap ending at the top
    const std::uintptr_t boundary = (end + kLargePage - 1) / kLargePage * kLargePage;
    g_heapSpacer = std::malloc(boundary - top - 32);
#endif
}

void returnFreedMemory() {
#ifdef M_TRIM_THRESHOLD
    malloc_trim(0);
#endif
}

} // namespace tavistra
