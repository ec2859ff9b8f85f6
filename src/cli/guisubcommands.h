#pragma once

namespace tavistra::cli {

// Registers the commands that need the GUI library but not the network, archive or cryptography
// libraries: the stored files, the three report formats, booking, the report list, sections and photos.
void registerGuiSubcommands();

} // namespace tavistra::cli
