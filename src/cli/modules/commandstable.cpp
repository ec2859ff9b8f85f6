// Every command, for the module that links every library the program uses.
#include "cli/dat.h"
#include "cli/disc.h"
#include "cli/photo_commands.h"
#include "cli/report_commands.h"
#include "cli/report_list.h"
#include "cli/report_output.h"
#include "cli/section_commands.h"
#include "cli/subcommands.h"
#include "cli/tools_commands.h"
#include "cli/update_commands.h"
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"

namespace tavistra::cli {

// Each subsystem's commands are added here, one line each.
void registerSubcommands() {
    subcommands().emplace(QStringLiteral("dat"), datSubcommand());
    subcommands().emplace(QStringLiteral("report"),
                          reportSubcommand({{QStringLiteral("html"), makeGenerator<HtmlReportGenerator>},
                                            {QStringLiteral("rtf"), makeGenerator<RtfReportGenerator>},
                                            {QStringLiteral("pdf"), makeGenerator<PdfReportGenerator>}}));
    subcommands().emplace(QStringLiteral("new-report"), newReportSubcommand());
    subcommands().emplace(QStringLiteral("list"), listSubcommand());
    subcommands().emplace(QStringLiteral("section"), sectionSubcommand());
    subcommands().emplace(QStringLiteral("photo"), photoSubcommand());
    addToolCommands(subcommands());
    subcommands().emplace(QStringLiteral("disc"), discSubcommand());
    subcommands().emplace(QStringLiteral("update"), updateSubcommand());
}

} // namespace tavistra::cli
