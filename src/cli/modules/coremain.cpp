// The entry of the quick module.
#include "cli/commandline.h"
#include "cli/commandsmain.h"
#include "cli/subcommands.h"

#include <QStringList>

extern "C" bool tavistra_cli_core_serves(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return tavistra::cli::serves(arguments);
}

extern "C" int tavistra_cli_core_main(int argc, char** argv) {
    return tavistra::cli::runInCoreApplication(argc, argv);
}
