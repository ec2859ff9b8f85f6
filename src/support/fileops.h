#pragma once

#include <QString>

class QFile;
class QIODevice;

namespace tavistra {

class Desktop;

// Moves a folder with its content to the trash. False on any failure.
bool deleteFolderToTrash(Desktop& desktop, const QString& folder);

// Deletes every file in the folder; with recursive, every sub-folder is emptied and removed as well.
// The folder itself stays. Entries that cannot be deleted are skipped. Symbolic links are removed,
// never followed.
bool emptyFolder(const QString& folder, bool recursive);

// 2 plus one for each file and sub-folder (and, with recursive, each sub-folder's own count): the
// maximum of a progress bar that advances once per copied entry.
qint64 countEntries(const QString& folder, bool recursive);

// The path with links resolved as far as it exists, so that two spellings of one folder compare equal.
QString resolvedPath(const QString& path);
// True when `path` is `folder` or lies inside it, links resolved.
bool isSameOrInside(const QString& path, const QString& folder);

// Writes all bytes of a resource (a Qt resource path such as ":/exe/report") to the stream.
// False when the stream is missing, the resource cannot be read or is empty, or the write fails.
bool resourceToStream(const QString& resourcePath, QIODevice* stream);

// A file name read from a document reduced to a bare file name: the part after the last "/" or
// "\". Empty when nothing usable is left ("", ".", "..").
QString bareFileName(const QString& stored);

// Opens an existing regular file for reading without ever waiting on a named pipe or a device (the
// name, a link to one included). False, with the reason in `why`, for anything else. The file's
// name is not kept by the opened QFile: callers name it from `path`.
bool openRegularFile(QFile& file, const QString& path, QString* why = nullptr);

// The whole file, read at once without Qt's buffer; empty when it cannot be read.
QByteArray readWholeFile(const QString& path);

} // namespace tavistra
