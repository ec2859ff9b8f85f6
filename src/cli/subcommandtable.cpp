#include "cli/dat.h"
#include "cli/disc.h"
#include "cli/photo_commands.h"
#include "cli/report_commands.h"
#include "cli/report_output.h"
#include "cli/section_commands.h"
#include "cli/subcommands.h"
#include "cli/tools_commands.h"
#include "cli/update_commands.h"

namespace tavistra::cli {

// Each subsystem's commands are added here, one line each.
void registerSubcommands() {
    subcommands().emplace(QStringLiteral("dat"), datSubcommand());
    subcommands().emplace(QStringLiteral("report"), reportSubcommand());
    addReportCommands(subcommands());
    subcommands().emplace(QStringLiteral("section"), sectionSubcommand());
    subcommands().emplace(QStringLiteral("photo"), photoSubcommand());
    addToolCommands(subcommands());
    subcommands().emplace(QStringLiteral("disc"), discSubcommand());
    subcommands().emplace(QStringLiteral("update"), updateSubcommand());
}

} // namespace tavistra::cli
