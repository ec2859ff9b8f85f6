#include "output/stagedcopy.h"

#include "support/error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace tavistra {

namespace {

// The earlier file is replaced only by a complete copy: QFile::copy writes through a temporary file,
// and the rename over the old file happens at the end.
bool copyReplacing(const QString& source, const QString& destination) {
    const QString partial = destination + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                            QFile::encodeName(destination).toStdString(), error);
    if (error)
        QFile::remove(partial);
    return !error;
}

} // namespace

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
        if (!copyReplacing(info.filePath(), destination))
            failed << relative;
    }
    return failed;
}

} // namespace tavistra
