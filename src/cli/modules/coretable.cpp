// The commands that need neither the GUI library nor the network, archive, cryptography or spelling
// libraries: the quick module links Qt Core, the XML parser and the PNG library only. (Booking a report
// and the section commands use the editor's undo stack and the window bounds of the GUI library.)
#include "cli/dat.h"
#include "cli/report_list.h"
#include "cli/report_output.h"
#include "cli/subcommands.h"
#include "output/htmlreport.h"
#include "output/rtfreport.h"

namespace tavistra::cli {

void registerSubcommands() {
    subcommands().emplace(QStringLiteral("dat"), datSubcommand());
    subcommands().emplace(QStringLiteral("report"),
                          reportSubcommand({{QStringLiteral("html"), makeGenerator<HtmlReportGenerator>},
                                            {QStringLiteral("rtf"), makeGenerator<RtfReportGenerator>}}));
    subcommands().emplace(QStringLiteral("list"), listSubcommand());
}

} // namespace tavistra::cli
