#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// `report html REPORT_NO` and `report rtf REPORT_NO`: the finished report of a report in the user's
// data folders, as the program creates it, marked completed on success.
SubcommandEntry reportSubcommand();

} // namespace tavistra::cli
