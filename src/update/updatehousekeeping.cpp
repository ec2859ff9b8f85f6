#include "update/updatehousekeeping.h"

#include "update/installtransaction.h"
#include "update/updatesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavistra {

namespace {

// The downloads of one check live in a folder of their own; it goes once the installation is over.
void removeDownloadFolder(const std::vector<InstallStep>& steps, const UpdateFolders& folders) {
    if (steps.empty())
        return;
    const QString temporary = QDir::cleanPath(folders.temporary);
    QFileInfo folder(QFileInfo(steps.front().source).absolutePath());
    while (!folder.isRoot() && QDir::cleanPath(folder.absolutePath()) != temporary)
        folder = QFileInfo(folder.absolutePath());
    if (folder.fileName().startsWith(QLatin1String("tavistra-update-")))
        QDir(folder.absoluteFilePath()).removeRecursively();
}

QStringList infoLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

void updateHousekeeping(const TzvVantrel& settings, const UpdateFolders& folders, InstalledVersion& installed,
                        const VersionRecordSettings& record) {
    const QString path = installInfoPath(folders.temporary, settings.URLFile);
    const std::optional<InstallInfo> info = readInstallInfoFile(path);
    if (info) {
        std::vector<InstallStep> steps;
        try {
            steps = installSteps(infoLines(path), folders.program);
        } catch (const InstallError&) {
            // A file we cannot follow is not acted on; it is removed below.
        }
        recoverInstall(steps, info->completed);
        removeDownloadFolder(steps, folders);
    }
    if (!readInstallInfo(path, settings.shows(mPromptCancel), installed, record))
        restoreVersionRecord(installed, record);
    QFile::remove(path);
}

} // namespace tavistra
