// Every command, for the module that links every library the program uses.
#include "cli/disc.h"
#include "cli/guisubcommands.h"
#include "cli/subcommands.h"
#include "cli/tools_commands.h"
#include "cli/update_commands.h"

namespace tavistra::cli {

// Each subsystem's commands are added here, one line each.
void registerSubcommands() {
    registerGuiSubcommands();
    addToolCommands(subcommands());
    subcommands().emplace(QStringLiteral("disc"), discSubcommand());
    subcommands().emplace(QStringLiteral("update"), updateSubcommand());
}

} // namespace tavistra::cli
