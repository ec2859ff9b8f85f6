#include "cli/subcommands.h"
#include "support/memorytuning.h"
#include "support/programversion.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    tavistra::keepFreedMemoryForReuse();
    // Fonts and pictures (the PDF report) need the GUI library, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavistra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orlenwick"));
    QCoreApplication::setApplicationVersion(tavistra::programVersion());
    return tavistra::cli::run(QCoreApplication::arguments());
}
