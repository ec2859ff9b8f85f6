// The entry of the module that carries every command, and the help.
#include "cli/commandsmain.h"

#include "cli/guiapplication.h"

extern "C" bool tavistra_cli_serves(int, char**) {
    return true;
}

extern "C" int tavistra_cli_main(int argc, char** argv) {
    return tavistra::cli::runInApplication(argc, argv);
}
