#include "support/memorytuning.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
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
constexpr std::size_t kHeapPadding = 64 * 1024 * 1024;
// Never touched: the heap between its top and a large-page boundary, kept allocated for good so that
// nothing else is placed there.
void* g_heapSpacer = nullptr;

std::uintptr_t heapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

std::uintptr_t largePageAbove(std::uintptr_t address) {
    return (address + kLargePage - 1) / kLargePage * kLargePage;
}

} // namespace

void growHeapInLargePages() {
#ifdef M_TOP_PAD
    // Every growth of the heap from here on adds the padding: few growths, each worth advising.
    mallopt(M_TOP_PAD, static_cast<int>(kHeapPadding));
    if (g_heapSpacer)
        return;
    // A block larger than any freed one comes from the top of the heap: its address is the top's. Taking
    // it writes the rest's header just past it, the only page touched beyond the top.
    constexpr std::size_t kProbeSize = 512 * 1024;
    void* block = std::malloc(kProbeSize);
    if (!block)
        return;
    const auto top = reinterpret_cast<std::uintptr_t>(block);
    std::uintptr_t touched = top + kProbeSize + 64;
    std::free(block);
    if (heapEnd() < top || heapEnd() - top > kHeapPadding * 4)
        return; // no heap of the break's kind at the top (another allocator)
    if (heapEnd() < largePageAbove(touched) + 2 * kLargePage) {
        // Grown now by a block reaching past the heap's end, freed at once.
        const std::size_t size = heapEnd() - top + kLargePage;
        block = std::malloc(size);
        if (!block)
            return;
        touched = top + size + 64;
        std::free(block);
    }
    // Past the last page touched, the heap's large pages come whole on their first touch once advised.
    // The spacer keeps everything before the boundary empty; the header written after it is that first
    // touch.
    const std::uintptr_t boundary = largePageAbove(touched);
    const std::uintptr_t end = heapEnd() / kLargePage * kLargePage;
    if (end <= boundary + kLargePage)
        return;
    madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE);
    g_heapSpacer = std::malloc(boundary - top - 32);
#endif
}

void tuneMemoryForCommand() {
    keepFreedMemoryForReuse();
    useOneHeapForAllThreads();
    growHeapInLargePages();
}

void returnFreedMemory() {
#ifdef M_TRIM_THRESHOLD
    malloc_trim(0);
#endif
}

} // namespace tavistra
