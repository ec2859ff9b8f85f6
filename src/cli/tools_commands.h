#pragma once

#include "cli/subcommands.h"

namespace tavistra::cli {

// "backup", "restore" and "service-load".
void addToolCommands(std::map<QString, SubcommandEntry>& table);

} // namespace tavistra::cli
