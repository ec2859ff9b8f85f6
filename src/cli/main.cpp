#include "cli/subcommands.h"
#include "support/memorytuning.h"
#include "support/programversion.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    tavistra::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavistra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orlenwick"));
    QCoreApplication::setApplicationVersion(tavistra::programVersion());
    return tavistra::cli::run(QCoreApplication::arguments());
}
