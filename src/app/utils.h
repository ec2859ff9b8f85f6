#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

namespace tavistra {

class Desktop;

// The state and province choices of every address form: Canadian provinces and territories, a "--"
// separator, then the states of the United States.
const QStringList& stateList();

// The country choices of every address form. Some entries end in a blank; stored values keep it, so
// the entries must stay exactly as they are.
const QStringList& countryList();

// The two-letter code of a state or province name (exact, case-sensitive), or empty.
QString stateCode(const QString& name);

// The position of the last entry exactly equal to text, or -1.
int indexOfText(const QStringList& entries, const QString& text);

enum class SpecialFolder { AppData, Documents, Pictures, DiscStagingArea };

// The folder's path without a trailing separator; empty when the system cannot name it.
QString specialFolder(SpecialFolder folder);

// The running system's name and a one-line description of it, for the about box.
struct SystemVersion {
    QString name;
    QString description;
};
SystemVersion systemVersion();

// Moves a folder with its content to the trash. False on any failure.
bool deleteFolderToTrash(Desktop& desktop, const QString& folder);

// Deletes every file in the folder; with recursive, every sub-folder is emptied and removed as well.
// The folder itself stays. Entries that cannot be deleted are skipped. Symbolic links are removed,
// never followed.
bool emptyFolder(const QString& folder, bool recursive);

// 2 plus one for each file and sub-folder (and, with recursive, each sub-folder's own count): the
// maximum of a progress bar that advances once per copied entry.
qint64 countEntries(const QString& folder, bool recursive);

// The program that opens files with this extension (".rtf") on this desktop: from the command line
// of the default application's desktop entry. Empty when there is no default application.
QString openCommand(const QString& extension);

// The program part of a command line: the text between the first two double quotes when the
// command starts with one, otherwise the whole command.
QString commandProgram(const QString& command);

// The command line (Exec key) of a desktop entry file, its escapes resolved; empty when missing.
QString desktopEntryCommand(const QString& desktopFile);

// Writes all bytes of a resource (a Qt resource path such as ":/exe/report") to the stream.
// False when the stream is missing, the resource cannot be read or is empty, or the write fails.
bool resourceToStream(const QString& resourcePath, QIODevice* stream);

} // namespace tavistra
