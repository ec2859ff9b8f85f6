#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// "new-report" (books an inspection from a record on standard input) and "list" (the report index as
// the Home page lists it).
void addReportCommands(std::map<QString, SubcommandEntry>& table);

} // namespace tavistra::cli
