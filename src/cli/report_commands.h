#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// "new-report": books an inspection from a record on standard input.
SubcommandEntry newReportSubcommand();

} // namespace tavistra::cli
