#pragma once

// The entries of the two commands modules, which tavistra-cli loads for every command but --version:
// tavistra-cli-core.so carries the commands that run on Qt Core alone (the report index, the data
// files, the HTML report, the check of a report's documents) and loads quickly; tavistra-cli-commands.so
// carries every command with all the libraries the program uses.

// Whether the quick module carries out the command line (argv[0] the program); nothing is run.
extern "C" __attribute__((visibility("default"))) bool tavistra_cli_core_serves(int argc, char** argv);
// Runs one command line with its own Qt application and returns the exit code.
extern "C" __attribute__((visibility("default"))) int tavistra_cli_core_main(int argc, char** argv);
extern "C" __attribute__((visibility("default"))) int tavistra_cli_commands_main(int argc, char** argv);

// Their names in the modules, for the front that loads them.
#define TAVISTRA_CLI_CORE_MODULE "tavistra-cli-core.so"
#define TAVISTRA_CLI_CORE_SERVES "tavistra_cli_core_serves"
#define TAVISTRA_CLI_CORE_ENTRY "tavistra_cli_core_main"
#define TAVISTRA_CLI_COMMANDS_MODULE "tavistra-cli-commands.so"
#define TAVISTRA_CLI_COMMANDS_ENTRY "tavistra_cli_commands_main"
