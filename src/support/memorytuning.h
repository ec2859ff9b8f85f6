#pragma once

namespace tavistra {

// Keeps memory freed by closed reports for the next one instead of handing it back to the system at
// once: a large report's documents take tens of megabytes, and on virtual machines fresh pages are costly.
void keepFreedMemoryForReuse();
// Hands the memory freed so far back to the system; called when a report closes, so an inspector's
// machine gets back what a large report took.
void returnFreedMemory();

} // namespace tavistra
