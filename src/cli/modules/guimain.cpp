// The entry of the module with the GUI library.
#include "cli/commandline.h"
#include "cli/commandsmain.h"
#include "cli/guiapplication.h"

extern "C" bool tavistra_cli_serves(int argc, char** argv) {
    return tavistra::cli::serves(argc, argv);
}

extern "C" int tavistra_cli_main(int argc, char** argv) {
    return tavistra::cli::runInApplication(argc, argv);
}
