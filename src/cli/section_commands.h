#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// `section show REPORT SECTION` and `section tick REPORT SECTION PATH --on|--off`.
SubcommandEntry sectionSubcommand();
// `report check REPORT`: the words after "check".
int runReportCheck(const QStringList& arguments, Io& io);

} // namespace tavistra::cli
