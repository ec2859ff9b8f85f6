#include "cli/commandline.h"

#include "cli/subcommands.h"
#include "support/programversion.h"

#include <QCoreApplication>

namespace tavistra::cli {

bool serves(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return serves(arguments);
}

int runCommandLine() {
    QCoreApplication::setApplicationName(QStringLiteral("Tavistra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orlenwick"));
    QCoreApplication::setApplicationVersion(programVersion());
    return run(QCoreApplication::arguments());
}

int runInCoreApplication(int argc, char** argv) {
    // A picture that names no resolution of its own reads as 96 dpi, as with the GUI library's platform;
    // report.rtf states the size of every picture it carries.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication app(argc, argv);
    return runCommandLine();
}

} // namespace tavistra::cli
