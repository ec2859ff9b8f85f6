/*
 * Fills the table behind subcommands() with the commands below, each under its command word. The
 * module tables that carry the GUI library call it from their own registerSubcommands.
 */
#include "cli/guisubcommands.h"

#include "cli/dat.h"
#include "cli/photo_commands.h"
#include "cli/report_commands.h"
#include "cli/report_list.h"
#include "cli/report_output.h"
#include "cli/section_commands.h"
#include "cli/subcommands.h"
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"

namespace tavistra::cli {

void registerGuiSubcommands() {
    subcommands().emplace(QStringLiteral("dat"), datSubcommand());
    // Each format pairs its name with the function that builds its generator; pdf is listed here
    // but not in the Qt Core module's table, which links no GUI library.
    subcommands().emplace(QStringLiteral("report"),
                          reportSubcommand({{QStringLiteral("html"), makeGenerator<HtmlReportGenerator>},
                                            {QStringLiteral("rtf"), makeGenerator<RtfReportGenerator>},
                                            {QStringLiteral("pdf"), makeGenerator<PdfReportGenerator>}}));
    subcommands().emplace(QStringLiteral("new-report"), newReportSubcommand());
    subcommands().emplace(QStringLiteral("list"), listSubcommand());
    subcommands().emplace(QStringLiteral("section"), sectionSubcommand());
    subcommands().emplace(QStringLiteral("photo"), photoSubcommand());
}

} // namespace tavistra::cli
