#pragma once

namespace tavistra {

// Keeps memory freed by closed reports for the next one instead of handing it back to the system at
// once: a large report's documents take tens of megabytes, and on virtual machines fresh pages are costly.
void keepFreedMemoryForReuse();
// One heap for every thread: a command runs a short while with a worker or two, and a worker's heap of
// its own would fault in its fresh pages one by one where the main heap has them in place (in large
// pages when the C library is told to use them).
void useOneHeapForAllThreads();
// Grows the heap in steps of many large pages and moves its top to the start of one, so that what a
// command allocates from here on lands in large pages (when the C library is told to use them) rather
// than in the 4 KB pages before the heap's first large-page boundary. Costs address space only.
void growHeapInLargePages();
// Hands the memory freed so far back to the system; called when a report closes, so an inspector's
// machine gets back what a large report took.
void returnFreedMemory();

} // namespace tavistra
