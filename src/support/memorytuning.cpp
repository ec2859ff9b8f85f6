#include "support/memorytuning.h"

#include <malloc.h>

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

void returnFreedMemory() {
#ifdef M_TRIM_THRESHOLD
    malloc_trim(0);
#endif
}

} // namespace tavistra
