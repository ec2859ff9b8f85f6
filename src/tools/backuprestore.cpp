/*
 * Backs up the application's data folders into a chosen folder and restores them from it, in both
 * cases by copying first and swapping afterwards. A run resumes any journal left at the same path,
 * opens its own, and lets TreeCopy fill a working folder. Only a complete outcome goes on to
 * SwapJournal::swap; a short one is abandoned and returned with its failures. BackupRun writes a
 * manifest of sizes and digests beside the copied trees; RestoreRun loads it on construction and
 * compares the backup with it before and after copying. Callers have to ask refusal themselves,
 * because run does not call it.
 */
#include "tools/backuprestore.h"

#include "store/datafolders.h"
#include "support/desktop.h"
#include "support/error.h"
#include "support/fileops.h"
#include "support/usertree.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra {

namespace backup {

namespace {

constexpr int kNamedFailures = 10;

QString withoutTrailingSeparator(QString folder) {
    // The size test keeps the root "/" from becoming an empty text. One separator is removed, so
    // "/mnt/usb//" still ends in a slash.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

// These names also fix the layout of a backup: copying, the manifest walk and the swap all go
// through this list, so a name added here takes part in each of them.
const QStringList& trees() {
    static const QStringList names{QStringLiteral("Data"), QStringLiteral("Documents"),
                                   QStringLiteral("Images"), QStringLiteral("Reports"),
                                   QStringLiteral("Templates")};
    return names;
}

QString applicationFolder(const DataFolders& folders) {
    // QFileInfo::path gives the parent, so the application folder is whatever folder holds the
    // data folder.
    return QFileInfo(folders.data()).path();
}

QString backupFolderFor(const QString& chosen) {
    const QString folder = withoutTrailingSeparator(chosen);
    const QString ending = QStringLiteral("/Backup");
    // The search finds the first "/Backup", not the last. "/mnt/usb" becomes "/mnt/usb/Backup" and
    // "/mnt/usb/Backup/" becomes "/mnt/usb/Backup", while "/mnt/Backup/old" has its match in the
    // middle and becomes "/mnt/Backup/old/Backup".
    const qsizetype first = folder.indexOf(ending);
    if (first >= 0 && first + ending.size() == folder.size())
        return folder;
    return folder + ending;
}

QString missingSubfolder(const QString& folder) {
    const QDir dir(withoutTrailingSeparator(folder));
    // Documents and Images are not required here, so a backup without them still passes. isDir
    // follows links, which is why RestoreRun::refusal tests for links separately.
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

// The headline gives the full count while the names stop at kNamedFailures: 12 failures give "12
// files could not be copied:", ten lines of path and reason, then "and 2 more."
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

QString incomingFolder(const QString& backupFolder) {
    // The working folders lie inside the backup folder itself, so the finished copy is normally on
    // the same file system and can be put in place by renaming.
    return backupFolder + QStringLiteral("/.tavistra-new");
}

QString asideFolder(const QString& backupFolder) {
    return backupFolder + QStringLiteral("/.tavistra-old");
}

QString journalFile(const QString& backupFolder) {
    return backupFolder + QStringLiteral("/.tavistra-journal");
}

} // namespace backup

namespace {

const QString kBackupFolderError = QStringLiteral("Cannot create backup directory: ");
const QString kRestoreFolderError = QStringLiteral("Cannot create restore directory: ");

QString below(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// Each tree of `source` copied into `target`, compared with the same tree of `reference`.
QList<TreePair> treePairs(const QString& source, const QString& target, const QString& reference) {
    QList<TreePair> pairs;
    for (const QString& name : backup::trees())
        pairs.append({below(source, name), below(target, name), below(reference, name)});
    return pairs;
}

// The copied files put over their targets one by one, each in a single rename.
QList<SwapJournal::Move> fileMoves(const CopyOutcome& outcome, const QString& incoming,
                                   const QString& target) {
    const QDir from(incoming);
    QList<SwapJournal::Move> moves;
    // The path below the incoming folder is carried over to the target:
    // "/b/.tavistra-new/Data/x.txt" is moved to "/b/Data/x.txt". The last field, the place for the
    // old file, stays empty because these moves set nothing aside.
    for (const CopiedFile& file : outcome.copiedFiles)
        moves.append({below(target, from.relativeFilePath(file.target)), file.target, QString()});
    return moves;
}

QString withLeftOut(QString message, const CopyOutcome& outcome) {
    // Entries the walk left out do not count as failures, so this line is added to success
    // messages as well.
    if (const QString leftOut = leftOutMessage(outcome.leftOut); !leftOut.isEmpty())
        message += QStringLiteral("\r\n") + leftOut + QLatin1Char('.');
    return message;
}

QString shortfallMessage(const QString& headline, const CopyOutcome& outcome, const QString& cancelled) {
    QStringList lines{headline};
    // The cancelled text replaces the headline instead of following it; failures that happened
    // before the cancel are still listed below.
    if (outcome.cancelled)
        lines = QStringList{cancelled};
    if (!outcome.failures.isEmpty())
        lines << backup::failureList(outcome.failures);
    return withLeftOut(lines.join(QStringLiteral("\r\n")), outcome);
}

// Runs the copy; a copy that throws or falls short is removed with the journal.
CopyOutcome copyTrees(SwapJournal& journal, const QStringList& discard, TreeCopy copy,
                      const QList<TreePair>& trees, const CopyProgress& progress) {
    CopyOutcome outcome;
    try {
        outcome = copy.run(trees, progress);
    } catch (...) {
        // TreeCopy::run throws when the top folder of a tree cannot be made. An outcome that is
        // merely incomplete comes back normally, and the caller has to abandon the journal for it.
        journal.abandon(discard);
        throw;
    }
    return outcome;
}

} // namespace

// ---- backup -------------------------------------------------------------------------------------------

BackupRun::BackupRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop)
    : m_source(QDir::cleanPath(applicationFolder)), m_target(QDir::cleanPath(backupFolder)),
      m_skipSame(skipSame), m_desktop(desktop) {}

// The reasons are tested in order and the first one found is returned. Both paths went through
// cleanPath in the constructor, so a choice such as "./" arrives here as "." and is refused like
// an empty one.
QString BackupRun::refusal() const {
    if (!QFileInfo(m_source).isDir())
        return QStringLiteral("Source data files could not be found.");
    if (m_target.isEmpty() || m_target == QLatin1String("."))
        return QStringLiteral("Please choose a backup directory.");
    // A backup inside the data would copy into itself without end.
    if (isSameOrInside(m_target, m_source))
        return QStringLiteral("The backup directory cannot be inside the data directory:\r\n") + m_source;
    return {};
}

bool BackupRun::targetExists() const {
    return QFileInfo::exists(m_target);
}

CopyOutcome BackupRun::run(const CopyProgress& progress) {
    // The journal lies inside the backup folder, so that folder has to exist before the journal is
    // touched.
    if (!QDir().mkpath(m_target))
        throw Error(kBackupFolderError + m_target);
    // The new journal uses the same path, so the old one has to be dealt with before beginCopy.
    SwapJournal::resume(backup::journalFile(m_target), m_desktop); // a backup cut short before
    SwapJournal journal(backup::journalFile(m_target));
    journal.setStepHook(m_hook);
    const QString incoming = backup::incomingFolder(m_target);
    const QString aside = backup::asideFolder(m_target);
    const QStringList discard{incoming, aside};
    // The journal is given the names of both working folders before the first file is copied into
    // them.
    journal.beginCopy(discard);
    CopyOutcome outcome = copyTrees(journal, discard, TreeCopy(m_skipSame, kBackupFolderError),
                                    treePairs(m_source, incoming, m_target), progress);
    if (outcome.complete()) {
        try {
            // The manifest goes into the incoming folder, so it reaches the backup in the same
            // swap as the files it describes. If writing it fails, that is recorded as a failure,
            // and the completeness test below then drops the whole copy.
            manifestAfter(outcome, incoming).write(incoming);
        } catch (const Error& error) {
            outcome.failures.append({below(m_target, BackupManifest::fileName()), error.message()});
        }
    }
    if (!outcome.complete()) {
        journal.abandon(discard);
        return outcome;
    }
    const QString manifest = BackupManifest::fileName();
    QList<SwapJournal::Move> moves;
    // With skipSame the incoming folder holds just the new and changed files. Moving whole trees
    // would lose the unchanged ones, so files are moved singly, and files deleted from the source
    // since stay in the backup. Without skipSame each tree is replaced whole and the old one is
    // moved aside. The manifest is the last move in both cases.
    if (m_skipSame) {
        moves = fileMoves(outcome, incoming, m_target);
        moves.append({below(m_target, manifest), below(incoming, manifest), QString()});
    } else {
        for (const QString& name : backup::trees() + QStringList{manifest})
            moves.append({below(m_target, name), below(incoming, name), below(aside, name)});
    }
    journal.swap(moves, SwapJournal::Disposal::Delete, discard, m_desktop);
    return outcome;
}

// The list of what the backup holds once the copy is in place: the copied files, and with skipSame the
// files the backup already had (their digests from the old list when their size is unchanged).
BackupManifest BackupRun::manifestAfter(const CopyOutcome& outcome, const QString& incoming) const {
    // This runs before the swap, so the copied files are still below the incoming folder and the
    // kept ones below the backup folder. Both are listed by the path they will have inside the
    // backup, such as "Data/x.txt".
    BackupManifest manifest;
    const QDir from(incoming);
    for (const CopiedFile& file : outcome.copiedFiles)
        manifest.add(from.relativeFilePath(file.target), file.size, file.sha256);
    // Without skipSame the trees are replaced whole, so the copied files are already the full
    // list.
    if (!m_skipSame)
        return manifest;
    std::optional<BackupManifest> old;
    try {
        old = BackupManifest::read(m_target);
    } catch (const Error&) {
        // A damaged old list: every kept file is read again.
    }
    for (const QString& tree : backup::trees()) {
        for (const QString& file : listUserTree(below(m_target, tree)).files) {
            const QString path = below(tree, file);
            // A file that was just copied will replace the one in the backup, so its new entry
            // stands and the old file is passed over.
            if (manifest.find(path))
                continue;
            const QString kept = below(m_target, path);
            const qint64 size = QFileInfo(kept).size();
            const ManifestEntry* listed = old ? old->find(path) : nullptr;
            // If the old list says 2048 bytes and the file still has 2048, its digest is taken
            // over without reading the file; at 2100 bytes, or with no entry, the file is read. A
            // file damaged without a change of size therefore keeps its original digest, and a
            // restore that copies it reports the mismatch.
            manifest.add(path, size, listed && listed->size == size ? listed->sha256 : fileDigest(kept));
        }
    }
    return manifest;
}

QString BackupRun::endMessage(const CopyOutcome& outcome) {
    if (outcome.complete())
        return withLeftOut(QStringLiteral("All files backed up successfully."), outcome);
    return shortfallMessage(QStringLiteral("Backup did not complete successfully."), outcome,
                            QStringLiteral("Backup cancelled by user."));
}

// ---- restore ------------------------------------------------------------------------------------------

RestoreRun::RestoreRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop)
    : m_target(QDir::cleanPath(applicationFolder)), m_source(QDir::cleanPath(backupFolder)),
      m_skipSame(skipSame), m_desktop(desktop) {
    // A list that cannot be read must not make construction fail. The message is kept and refusal
    // returns it; until then canBeChecked is false, just as for a backup without a list.
    try {
        if (!m_source.isEmpty())
            m_manifest = BackupManifest::read(m_source);
    } catch (const Error& error) {
        m_manifestError = error.message();
    }
}

// The folder tests come before the manifest, so a folder that is no backup gets the plain message.
// A backup without a list passes, and the caller has to look at canBeChecked to tell it from one
// that was checked.
QString RestoreRun::refusal() const {
    if (m_source.isEmpty() || !backup::missingSubfolder(m_source).isEmpty())
        return QStringLiteral(
            "Proper source directories for restore do not exists.\r\nRestore is cancelled.");
    for (const QString& name : backup::trees()) {
        const QFileInfo tree(below(m_source, name));
        if (tree.isSymLink())
            return QStringLiteral(
                       "The backup's %1 folder is a link, which a restore does not follow:\r\n%2\r\n"
                       "Restore is cancelled.")
                .arg(name, tree.filePath());
    }
    if (!m_manifestError.isEmpty())
        return m_manifestError;
    if (m_manifest) {
        if (const ManifestCheck check = m_manifest->check(m_source, backup::trees()); !check.matches())
            return check.message();
    }
    return {};
}

bool RestoreRun::canBeChecked() const {
    return m_manifest.has_value();
}

// For "/home/u/Tavistra" this is "/home/u/.Tavistra.restoring". A sibling normally shares the file
// system of the application folder, which the closing rename depends on.
QString RestoreRun::stagingFolder() const {
    const QFileInfo target(m_target);
    return target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".restoring");
}

CopyOutcome RestoreRun::run(const CopyProgress& progress) {
    SwapJournal::resume(restoreJournalFile(m_target), m_desktop); // a restore cut short before
    SwapJournal journal(restoreJournalFile(m_target));
    journal.setStepHook(m_hook);
    const QString staging = stagingFolder();
    // The staging folder is entered in the journal before it is made, so both the failure below
    // and a failed copy can be undone through abandon.
    journal.beginCopy({staging});
    if (!QDir().mkpath(staging)) {
        journal.abandon({staging});
        throw Error(kRestoreFolderError + staging);
    }
    CopyOutcome outcome = copyTrees(journal, {staging}, TreeCopy(m_skipSame, kRestoreFolderError),
                                    treePairs(m_source, staging, m_target), progress);
    // Damaged files have to be added to the failures before the outcome is judged; after the swap
    // it would be too late to keep the current data.
    checkDigests(outcome);
    if (!outcome.complete()) {
        journal.abandon({staging});
        return outcome;
    }
    if (m_skipSame)
        swapChangedFiles(journal, outcome);
    else
        swapBeside(journal, outcome);
    return outcome;
}

// A file whose bytes are not those the backup's list names was damaged after the backup was made.
void RestoreRun::checkDigests(CopyOutcome& outcome) const {
    if (!m_manifest)
        return;
    const QDir staging(stagingFolder());
    // Paths below the staging folder have the same form as those in the manifest, so they can be
    // looked up directly. A copied file the list does not name also counts as damaged. Files
    // passed over by skipSame are not in copiedFiles and are not compared here.
    for (const CopiedFile& file : std::as_const(outcome.copiedFiles)) {
        const QString path = staging.relativeFilePath(file.target);
        const ManifestEntry* listed = m_manifest->find(path);
        if (!listed || listed->sha256 != file.sha256)
            outcome.failures.append(
                {below(m_source, path), QStringLiteral("damaged: not the content the backup's list names")});
    }
}

// The restored folder takes the application folder's place; the data before goes to the trash.
void RestoreRun::swapBeside(SwapJournal& journal, CopyOutcome& outcome) {
    const QFileInfo target(m_target);
    const QString asideParent =
        target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".before");
    // The application folder moves as one piece. For "/home/u/Tavistra" the old data goes to
    // "/home/u/.Tavistra.before/Tavistra", so it keeps its own folder name there.
    const SwapJournal::Move move{m_target, stagingFolder(), below(asideParent, target.fileName())};
    if (!journal.swap({move}, SwapJournal::Disposal::Trash, {stagingFolder(), asideParent}, m_desktop))
        outcome.failures.append(
            {m_target, QStringLiteral("the current data could not be moved to the trash")});
}

void RestoreRun::swapChangedFiles(SwapJournal& journal, const CopyOutcome& outcome) {
    journal.swap(fileMoves(outcome, stagingFolder(), m_target), SwapJournal::Disposal::Delete,
                 {stagingFolder()}, m_desktop);
    // Moving single files brings no empty folders along, so a tree without files is made here if
    // the application folder lacks it.
    for (const QString& name : backup::trees())
        QDir().mkpath(below(m_target, name));
}

QString RestoreRun::endMessage(const CopyOutcome& outcome) {
    if (outcome.complete())
        return withLeftOut(QStringLiteral("All files restored successfully."), outcome);
    return shortfallMessage(
        QStringLiteral("Restore did not complete successfully."), outcome,
        QStringLiteral("Restore did not complete successfully.\r\nRestore cancelled by user."));
}

} // namespace tavistra
