#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// `dat dump FILE` prints a stored file (reports.dat, config.dat, contacts.dat, an update description)
// as JSON; `dat write FILE` writes one from JSON on standard input.
SubcommandEntry datSubcommand();

} // namespace tavistra::cli
