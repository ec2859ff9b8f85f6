#include "tools/backuprestore.h"

#include "store/datafolders.h"
#include "support/desktop.h"
#include "support/error.h"
#include "support/fileops.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra {

namespace backup {

namespace {

constexpr int kNamedFailures = 10;

QString withoutTrailingSeparator(QString folder) {
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The path with links resolved as far as it exists, so that two spellings of one folder compare equal.
QString resolved(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.path() == existing)
            break;
        rest = QLatin1Char('/') + info.fileName() + rest;
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

bool isSameOrInside(const QString& path, const QString& folder) {
    const QString inner = resolved(path);
    const QString outer = resolved(folder);
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

} // namespace

const QStringList& trees() {
    static const QStringList names{QStringLiteral("Data"), QStringLiteral("Documents"),
                                   QStringLiteral("Images"), QStringLiteral("Reports"),
                                   QStringLiteral("Templates")};
    return names;
}

QString applicationFolder(const DataFolders& folders) {
    return QFileInfo(folders.data()).path();
}

QString backupFolderFor(const QString& chosen) {
    const QString folder = withoutTrailingSeparator(chosen);
    const QString ending = QStringLiteral("/Backup");
    const qsizetype first = folder.indexOf(ending);
    if (first >= 0 && first + ending.size() == folder.size())
        return folder;
    return folder + ending;
}

QString missingSubfolder(const QString& folder) {
    const QDir dir(withoutTrailingSeparator(folder));
    for (const char* name : {"Data", "Reports", "Templates"}) {
        if (!QFileInfo(dir.filePath(QLatin1String(name))).isDir())
            return QLatin1String(name);
    }
    return {};
}

QString missingSubfolderMessage(const QString& folder, const QString& name) {
    return QStringLiteral("Backup sub-directory does not exist:\r\n") + withoutTrailingSeparator(folder) +
           QLatin1Char('/') + name;
}

QString failureList(const QList<CopyFailure>& failures) {
    if (failures.isEmpty())
        return {};
    QStringList lines;
    lines << (failures.size() == 1 ? QStringLiteral("1 file could not be copied:")
                                   : QStringLiteral("%1 files could not be copied:").arg(failures.size()));
    for (qsizetype i = 0; i < failures.size() && i < kNamedFailures; ++i)
        lines << failures[i].path + QStringLiteral(": ") + failures[i].reason;
    if (failures.size() > kNamedFailures)
        lines << QStringLiteral("and %1 more.").arg(failures.size() - kNamedFailures);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace backup

namespace {

QList<TreePair> treePairs(const QString& source, const QString& target) {
    QList<TreePair> pairs;
    for (const QString& name : backup::trees())
        pairs.append({source + QLatin1Char('/') + name, target + QLatin1Char('/') + name});
    return pairs;
}

QString shortfallMessage(const QString& headline, const CopyOutcome& outcome, const QString& cancelled) {
    if (outcome.complete())
        return {};
    QStringList lines{headline};
    if (outcome.cancelled)
        lines = QStringList{cancelled};
    if (!outcome.failures.isEmpty())
        lines << backup::failureList(outcome.failures);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// ---- backup -------------------------------------------------------------------------------------------

BackupRun::BackupRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop)
    : m_source(QDir::cleanPath(applicationFolder)), m_target(QDir::cleanPath(backupFolder)),
      m_skipSame(skipSame), m_desktop(desktop) {}

QString BackupRun::refusal() const {
    if (!QFileInfo(m_source).isDir())
        return QStringLiteral("Source data files could not be found.");
    if (m_target.isEmpty() || m_target == QLatin1String("."))
        return QStringLiteral("Please choose a backup directory.");
    // A backup inside the data would copy into itself without end.
    if (backup::isSameOrInside(m_target, m_source))
        return QStringLiteral("The backup directory cannot be inside the data directory:\r\n") + m_source;
    return {};
}

bool BackupRun::targetExists() const {
    return QFileInfo::exists(m_target);
}

CopyOutcome BackupRun::run(const CopyProgress& progress) {
    const QString folderError = QStringLiteral("Cannot create backup directory: ");
    if (!QDir().mkpath(m_target))
        throw Error(folderError + m_target);
    if (!m_skipSame) {
        // The old trees stay recoverable from the trash. Where the trash cannot take them (a drive
        // without one), the new copies replace the old files one by one.
        for (const TreePair& tree : treePairs(m_source, m_target))
            deleteFolderToTrash(m_desktop, tree.target);
    }
    TreeCopy copy(m_skipSame, TreeCopy::Placing::EachFile, folderError);
    return copy.run(treePairs(m_source, m_target), progress);
}

QString BackupRun::endMessage(const CopyOutcome& outcome) {
    if (outcome.complete())
        return QStringLiteral("All files backed up successfully.");
    return shortfallMessage(QStringLiteral("Backup did not complete successfully."), outcome,
                            QStringLiteral("Backup cancelled by user."));
}

// ---- restore ------------------------------------------------------------------------------------------

RestoreRun::RestoreRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop)
    : m_target(QDir::cleanPath(applicationFolder)), m_source(QDir::cleanPath(backupFolder)),
      m_skipSame(skipSame), m_desktop(desktop) {}

QString RestoreRun::refusal() const {
    if (m_source.isEmpty() || !backup::missingSubfolder(m_source).isEmpty())
        return QStringLiteral(
            "Proper source directories for restore do not exists.\r\nRestore is cancelled.");
    return {};
}

QString RestoreRun::stagingFolder() const {
    const QFileInfo target(m_target);
    return target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".restoring");
}

QList<TreePair> RestoreRun::treesInto(const QString& target) const {
    return treePairs(m_source, target);
}

CopyOutcome RestoreRun::run(const CopyProgress& progress) {
    return m_skipSame ? restoreInPlace(progress) : restoreBeside(progress);
}

CopyOutcome RestoreRun::restoreInPlace(const CopyProgress& progress) {
    const QString folderError = QStringLiteral("Cannot create restore directory: ");
    if (!QDir().mkpath(m_target))
        throw Error(folderError + m_target);
    TreeCopy copy(true, TreeCopy::Placing::AtEnd, folderError);
    CopyOutcome outcome;
    try {
        outcome = copy.run(treesInto(m_target), progress);
    } catch (...) {
        copy.rollback();
        throw;
    }
    if (outcome.complete())
        copy.commit(outcome);
    else
        copy.rollback();
    return outcome;
}

CopyOutcome RestoreRun::restoreBeside(const CopyProgress& progress) {
    const QString folderError = QStringLiteral("Cannot create restore directory: ");
    const QString staging = stagingFolder();
    QDir(staging).removeRecursively(); // what an interrupted restore left
    if (!QDir().mkpath(staging))
        throw Error(folderError + staging);
    CopyOutcome outcome;
    try {
        outcome = TreeCopy(false, TreeCopy::Placing::EachFile, folderError).run(treesInto(staging), progress);
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
    if (!outcome.complete()) {
        QDir(staging).removeRecursively();
        return outcome;
    }
    if (QFileInfo::exists(m_target) && !deleteFolderToTrash(m_desktop, m_target)) {
        QDir(staging).removeRecursively();
        outcome.failures.append(
            {m_target, QStringLiteral("the current data could not be moved to the trash")});
        return outcome;
    }
    if (!QDir().rename(staging, m_target))
        throw Error(QStringLiteral("The restored data could not be put in place. It is kept in %1; the data "
                                   "before the restore is in the trash.")
                        .arg(staging));
    return outcome;
}

QString RestoreRun::endMessage(const CopyOutcome& outcome) {
    if (outcome.complete())
        return QStringLiteral("All files restored successfully.");
    return shortfallMessage(
        QStringLiteral("Restore did not complete successfully."), outcome,
        QStringLiteral("Restore did not complete successfully.\r\nRestore cancelled by user."));
}

} // namespace tavistra
