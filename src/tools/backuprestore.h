#pragma once

// Backup of all the program's data into a folder of the user's choice, and restore from such a folder.

#include "support/swapjournal.h"
#include "tools/backupmanifest.h"
#include "tools/treecopy.h"

#include <QString>
#include <QStringList>

namespace tavistra {

class DataFolders;
class Desktop;

namespace backup {

inline constexpr QLatin1String kBackupCaption{"Backup Files"};
inline constexpr QLatin1String kRestoreCaption{"Restore Files"};
inline constexpr QLatin1String kFolderExists{
    "Backup directory already exists.\r\nAll current files in this directory will be erased before backup."};
inline constexpr QLatin1String kRestoreQuestion{"Are you sure you want to restore files?"};
inline constexpr QLatin1String kBrowseTitle{"Select Backup Directory"};
inline constexpr QLatin1String kUncheckedQuestion{
    "This backup has no list of its files (it was made by an older version), so it cannot be checked for "
    "missing or damaged files.\r\nRestore it anyway?"};

// The five folders of the application folder a backup holds, in the order they are copied.
const QStringList& trees();

// The folder that holds the five data folders (…/Orlenwick/Tavistra).
QString applicationFolder(const DataFolders& folders);

// The backup folder for a folder chosen in the picker: one trailing separator removed; kept as it is
// when the first "/Backup" in it ends it, otherwise "/Backup" appended.
QString backupFolderFor(const QString& chosen);

// The first of "Data", "Reports", "Templates" that the folder lacks, or an empty text.
QString missingSubfolder(const QString& folder);
// "Backup sub-directory does not exist:\r\n" + folder/name, for the picker.
QString missingSubfolderMessage(const QString& folder, const QString& name);

// The folders a backup or restore makes its copy in and keeps its journal in, inside the backup folder.
QString incomingFolder(const QString& backupFolder);
QString asideFolder(const QString& backupFolder);
QString journalFile(const QString& backupFolder);

// A report of the files that could not be copied ("3 files could not be copied:" and their names);
// empty when there are none.
QString failureList(const QList<CopyFailure>& failures);

} // namespace backup

// Copies the five data folders into a backup folder. The backup is made in a new folder inside the
// backup folder (with skipSame: only the changed files) and put in place only once it is complete, with
// its list of files (backup-manifest.json) written last; a backup that fails or is cancelled, a full
// disk or a kill leaves the old backup whole. The backup folder may not lie inside the data.
class BackupRun {
public:
    BackupRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop);

    // Why the backup cannot start, or an empty text.
    QString refusal() const;
    // The backup folder exists already: its trees are replaced (or updated with skipSame).
    bool targetExists() const;
    // Throws Error "Cannot create backup directory: " + folder.
    CopyOutcome run(const CopyProgress& progress);

    static QString endMessage(const CopyOutcome& outcome);

    void setStepHook(SwapJournal::StepHook hook) { m_hook = std::move(hook); }

private:
    BackupManifest manifestAfter(const CopyOutcome& outcome, const QString& incoming) const;

    QString m_source;
    QString m_target;
    bool m_skipSame;
    Desktop& m_desktop;
    SwapJournal::StepHook m_hook;
};

// Copies the data folders of a backup back into the application folder. The backup is first checked
// against its list of files. Without skipSame it is restored into a new folder beside the application
// folder, which then takes the application folder's place, the data before going to the trash; with
// skipSame the changed files are gathered beside the data and then put in place together. The swap is
// recorded in a journal, so that a restore cut short at any moment is finished at the next start
// (DataFolders::finishInterruptedRestore); a restore that fails or is cancelled leaves the data exactly
// as it was.
class RestoreRun {
public:
    RestoreRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop);

    // Why the restore cannot start, or an empty text: a backup without its sub-folders, or one whose files
    // do not match its list (naming what is missing).
    QString refusal() const;
    // False for a backup without a list of its files (made before there were lists): it can be restored,
    // but nothing says whether it is complete. The person is asked first.
    bool canBeChecked() const;
    // Throws Error "Cannot create restore directory: " + folder (nothing changed).
    CopyOutcome run(const CopyProgress& progress);

    // The folder the restore fills before it takes the place of the application folder.
    QString stagingFolder() const;

    static QString endMessage(const CopyOutcome& outcome);

    void setStepHook(SwapJournal::StepHook hook) { m_hook = std::move(hook); }

private:
    void checkDigests(CopyOutcome& outcome) const;
    void swapBeside(SwapJournal& journal, CopyOutcome& outcome);
    void swapChangedFiles(SwapJournal& journal, const CopyOutcome& outcome);

    QString m_target;
    QString m_source;
    bool m_skipSame;
    Desktop& m_desktop;
    std::optional<BackupManifest> m_manifest;
    QString m_manifestError;
    SwapJournal::StepHook m_hook;
};

} // namespace tavistra
