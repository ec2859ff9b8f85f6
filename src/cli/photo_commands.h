#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// `photo add REPORT SECTION PATH IMAGE [--caption TEXT]`: imports a picture as a narrative's photo,
// as the photo dialog does, and prints the stored file name.
SubcommandEntry photoSubcommand();

} // namespace tavistra::cli
