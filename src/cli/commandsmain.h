#pragma once

// The commands module's entry: runs one command line (argv[0] the program) with its own Qt application
// and returns the exit code.
extern "C" __attribute__((visibility("default"))) int tavistra_cli_commands_main(int argc, char** argv);

// Its name in the module, for the front that loads it.
#define TAVISTRA_CLI_COMMANDS_ENTRY "tavistra_cli_commands_main"
