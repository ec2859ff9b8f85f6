#include "output/stagedcopy.h"

#include "output/discstaging.h"
#include "support/error.h"
#include "support/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavistra {

QStringList copyStagedReport(const QString& stagingFolder, const QString& folder) {
    const QString staging = QFileInfo(stagingFolder).canonicalFilePath();
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    if (staging.isEmpty() || target == staging || target.startsWith(staging + QLatin1Char('/')))
        throw Error(QStringLiteral("Cannot copy the report into this folder: ") + folder);
    if (!QDir().mkpath(target))
        throw Error(QStringLiteral("Cannot create report directory: ") + target);

    QStringList failed;
    const QDir to(target);
    forEachStagedEntry(staging, [&](const QFileInfo& entry, const QString& relative) {
        const QString destination = to.filePath(relative);
        if (entry.isDir()) {
            if (!QDir().mkpath(destination))
                failed << relative;
            return;
        }
        QDir().mkpath(QFileInfo(destination).path());
        if (!copyFileWhole(entry.filePath(), destination))
            failed << relative;
    });
    return failed;
}

} // namespace tavistra
