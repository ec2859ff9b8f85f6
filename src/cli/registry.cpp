#include "cli/commands.h"
#include "cli/dat.h"
#include "cli/report_commands.h"
#include "cli/report_output.h"
#include "cli/update_commands.h"

namespace tavistra::cli {

// Each subsystem's commands are added here, one line each.
void registerSubcommands() {
    subcommands().emplace(QStringLiteral("dat"), datSubcommand());
    subcommands().emplace(QStringLiteral("report"), reportSubcommand());
    addReportCommands(subcommands());
    subcommands().emplace(QStringLiteral("update"), updateSubcommand());
}

} // namespace tavistra::cli
