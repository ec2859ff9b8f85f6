#include "output/stagedcopy.h"

#include "support/error.h"
#include "support/fileops.h"

#include <QDir>
#include <QDirIterator>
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
    const QDir from(staging);
    const QDir to(target);
    QDirIterator entries(staging, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        if (info.isSymLink())
            continue;
        const QString relative = from.relativeFilePath(info.filePath());
        const QString destination = to.filePath(relative);
        if (info.isDir()) {
            if (!QDir().mkpath(destination))
                failed << relative;
            continue;
        }
        QDir().mkpath(QFileInfo(destination).path());
        if (!copyFileWhole(info.filePath(), destination))
            failed << relative;
    }
    return failed;
}

} // namespace tavistra
