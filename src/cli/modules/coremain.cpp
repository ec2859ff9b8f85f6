// The entry of the module on Qt Core.
#include "cli/commandline.h"
#include "cli/commandsmain.h"

extern "C" bool tavistra_cli_serves(int argc, char** argv) {
    return tavistra::cli::serves(argc, argv);
}

extern "C" int tavistra_cli_main(int argc, char** argv) {
    return tavistra::cli::runInCoreApplication(argc, argv);
}
