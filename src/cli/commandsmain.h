#pragma once

// The commands modules, which tavistra-cli loads for every command but --version. Each carries the
// commands its libraries allow and loads no faster than they do:
// - tavistra-cli-core.so: Qt Core, the XML parser and the PNG library (the report index, the data files,
//   the HTML report and report.rtf, the check of a report's documents);
// - tavistra-cli-gui.so: the GUI library too (the PDF report, which lays out pictures and text; booking a
//   report, the section and photo commands), and the image readers report.rtf falls back on;
// - tavistra-cli-commands.so: every library the program uses, for every command.
// The front asks them in that order and runs the command line in the first that carries it.

// Whether the module carries out the command line (argv[0] the program); nothing is run.
extern "C" __attribute__((visibility("default"))) bool tavistra_cli_serves(int argc, char** argv);
// Runs one command line with its own Qt application and returns the exit code.
extern "C" __attribute__((visibility("default"))) int tavistra_cli_main(int argc, char** argv);

// Their names in the modules, for the front that loads them. The module on Qt Core opens the GUI module
// for its image readers (cli/modules/corepictures.cpp).
#define TAVISTRA_CLI_GUI_MODULE "tavistra-cli-gui.so"
#define TAVISTRA_CLI_MODULES                                                                                 \
    { "tavistra-cli-core.so", TAVISTRA_CLI_GUI_MODULE, "tavistra-cli-commands.so" }
#define TAVISTRA_CLI_SERVES "tavistra_cli_serves"
#define TAVISTRA_CLI_MAIN "tavistra_cli_main"
#define TAVISTRA_DECODE_PICTURE "tavistra_decode_picture"

// The library that reads a report's documents while a module loads (cli/earlydocuments.h): loaded for the
// report commands before the module, its entry starts the reading when the command line names a report.
extern "C" __attribute__((visibility("default"))) void tavistra_cli_read_early(int argc, char** argv);
#define TAVISTRA_CLI_EARLY_LIBRARY "tavistra-cli-early.so"
#define TAVISTRA_CLI_READ_EARLY "tavistra_cli_read_early"
