#pragma once

// Backup of all the program's data into a folder of the user's choice, and restore from such a folder.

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

// A report of the files that could not be copied ("3 files could not be copied:" and their names);
// empty when there are none.
QString failureList(const QList<CopyFailure>& failures);

} // namespace backup

// Copies the five data folders into a backup folder. The backup folder may not lie inside the data.
class BackupRun {
public:
    BackupRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop);

    // Why the backup cannot start, or an empty text.
    QString refusal() const;
    // The backup folder exists already: its trees are replaced (or updated with skipSame).
    bool targetExists() const;
    // Creates the backup folder; without skipSame moves each old tree to the trash first; copies.
    // Throws Error "Cannot create backup directory: " + folder.
    CopyOutcome run(const CopyProgress& progress);

    static QString endMessage(const CopyOutcome& outcome);

private:
    QString m_source;
    QString m_target;
    bool m_skipSame;
    Desktop& m_desktop;
};

// Copies the data folders of a backup back into the application folder. Without skipSame it restores
// into a new folder beside the application folder and only when that succeeded moves the current data
// to the trash and puts the restored folder in its place; with skipSame the changed files are copied
// beside their targets and put in place together at the end. A restore that fails or is cancelled
// leaves the data exactly as it was.
class RestoreRun {
public:
    RestoreRun(QString applicationFolder, QString backupFolder, bool skipSame, Desktop& desktop);

    // Why the restore cannot start, or an empty text.
    QString refusal() const;
    // Throws Error "Cannot create restore directory: " + folder (nothing changed).
    CopyOutcome run(const CopyProgress& progress);

    // The folder the restore fills before it takes the place of the application folder.
    QString stagingFolder() const;

    static QString endMessage(const CopyOutcome& outcome);

private:
    CopyOutcome restoreInPlace(const CopyProgress& progress);
    CopyOutcome restoreBeside(const CopyProgress& progress);
    QList<TreePair> treesInto(const QString& target) const;

    QString m_target;
    QString m_source;
    bool m_skipSame;
    Desktop& m_desktop;
};

} // namespace tavistra
