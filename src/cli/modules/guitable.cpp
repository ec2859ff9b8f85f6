// The commands that need the GUI library (pictures, text layout, the editor's undo stack, the window
// bounds) but not the network, archive or cryptography libraries.
#include "cli/guisubcommands.h"
#include "cli/subcommands.h"

namespace tavistra::cli {

void registerSubcommands() {
    registerGuiSubcommands();
}

} // namespace tavistra::cli
