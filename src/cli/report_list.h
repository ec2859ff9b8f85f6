#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// "list": the report index as the Home page lists it.
SubcommandEntry listSubcommand();

} // namespace tavistra::cli
