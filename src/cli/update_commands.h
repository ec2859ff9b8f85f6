#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// `update check [--url URL]`: which version the update location offers against the installed one;
// exit code 0 when up to date, 10 when a newer version is offered.
// `update sign DESCRIPTION KEY`: writes DESCRIPTION.sig for a release.
SubcommandEntry updateSubcommand();

} // namespace tavistra::cli
