#include "cli/commands.h"

namespace tavistra::cli {

// Each subsystem's commands are added here, one line each.
void registerSubcommands() {}

} // namespace tavistra::cli
