/*
 * Asks Qt for the user's folders and for the running system's name, version, kernel and processor.
 * Neither function keeps state, so each call queries the system afresh. A folder is only named
 * here, not created, so the returned path may not exist yet.
 */
#include "support/systemfolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

namespace tavistra {

QString specialFolder(SpecialFolder folder) {
    QString path;
    switch (folder) {
    case SpecialFolder::AppData:
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case SpecialFolder::Documents:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case SpecialFolder::Pictures:
        path = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        break;
    case SpecialFolder::DiscStagingArea: {
        // The system offers no staging area for discs, so the program keeps one of its own.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Without this check, a system that names no data folder would yield
        // "/Orlenwick/Tavistra/Burn" at the root of the file system instead of an empty path.
        if (!data.isEmpty())
            path = data + QStringLiteral("/Orlenwick/Tavistra/Burn");
        break;
    }
    }
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

SystemVersion systemVersion() {
    const QString name = QSysInfo::prettyProductName();
    return {name, name + QStringLiteral("  Version %1 (%2 %3, %4)")
                             .arg(QSysInfo::productVersion(), QSysInfo::kernelType(),
                                  QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture())};
}

} // namespace tavistra
