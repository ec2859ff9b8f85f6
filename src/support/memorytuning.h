#pragma once

namespace tavistra {

// Keeps memory freed by closed reports for the next one instead of handing it back to the system at
// once: a large report's documents take tens of megabytes, and on virtual machines fresh pages are costly.
void keepFreedMemoryForReuse();
// One heap for every thread: a command runs a short while with a worker or two, and a worker's heap of
// its own would fault in its fresh pages one by one where the main heap has them in place (in large
// pages, see below).
void useOneHeapForAllThreads();
// Puts what a command allocates from here on into 2 MB pages: a large report touches tens of megabytes,
// and where a page fault is dear (in a virtual machine it costs microseconds) taking them in 4 KB pages
// costs more than the work itself. Grows the heap well ahead, advises the kernel to back it with large
// pages and moves the heap's top to the start of one, past every page touched so far. Costs address
// space only; what outgrows the padding comes in 4 KB pages again.
void growHeapInLargePages();
// All three of the above, for a command of the command line: before anything else allocates much.
void tuneMemoryForCommand();
// Hands the memory freed so far back to the system; called when a report closes, so an inspector's
// machine gets back what a large report took.
void returnFreedMemory();

} // namespace tavistra
