// The entry of the commands module, which tavistra-cli loads for every command but --version.
#include "cli/commandsmain.h"

#include "cli/subcommands.h"
#include "support/memorytuning.h"
#include "support/programversion.h"

#include <QGuiApplication>
#include <cstring>

namespace {

// Only the PDF report lays out text, which needs the GUI library's fonts (never a display). Every other
// command runs on Qt Core alone: loading a platform and the font configuration would cost more than
// most commands' own work.
bool needsFonts(int argc, char** argv) {
    return argc >= 3 && std::strcmp(argv[1], "report") == 0 && std::strcmp(argv[2], "pdf") == 0;
}

int runCommand() {
    QCoreApplication::setApplicationName(QStringLiteral("Tavistra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orlenwick"));
    QCoreApplication::setApplicationVersion(tavistra::programVersion());
    return tavistra::cli::run(QCoreApplication::arguments());
}

} // namespace

extern "C" int tavistra_cli_commands_main(int argc, char** argv) {
    tavistra::keepFreedMemoryForReuse();
    if (needsFonts(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return runCommand();
    }
    // A picture that names no resolution of its own reads as 96 dpi, as with the GUI library's platform;
    // report.rtf states the size of every picture it carries.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication app(argc, argv);
    return runCommand();
}
