/*
 * Hands the process arguments to runCommandLine and returns its result as exit code.
 */
#include "cli/commandline.h"

int main(int argc, char** argv) {
    return tavistra::cli::runCommandLine(argc, argv);
}
