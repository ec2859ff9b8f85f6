#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// `disc REPORT_NO (--iso FILE | --zip FILE | --folder DIR)`: the finished report staged as for a disc
// (Report/, autorun.inf, the launchers), then written as an ISO image, a ZIP archive or into a folder.
SubcommandEntry discSubcommand();

} // namespace tavistra::cli
