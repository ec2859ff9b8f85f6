#pragma once

#include "cli/subcommand.h"

#include <memory>
#include <vector>

namespace tavistra::cli {

// Every subcommand, in the order the help lists them (subcommandtable.cpp).
const std::vector<std::unique_ptr<Subcommand>>& subcommands();

// The subcommand the words after the program's name call, or null: its name is one word or two.
const Subcommand* findSubcommand(const QStringList& words);

// Runs the words after the program's name in the Qt application made already.
int run(const QStringList& words);

// tavistra-cli's main: makes the Qt application the command needs and runs it.
int runCommandLine(int argc, char** argv);

} // namespace tavistra::cli
