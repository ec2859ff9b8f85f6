/*
 * Helpers for walking and emptying folders, comparing paths and reading files. The two recursive
 * walks share folderEntries and isRealFolder, so they see the same entries and neither descends
 * through a link. openRegularFile and readWholeFile open a descriptor first and then check that
 * descriptor with fstat, so what was checked is what gets read, even if the path is replaced
 * meanwhile.
 */
#include "support/fileops.h"

#include "support/descriptorio.h"
#include "support/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tavistra {

namespace {

// Every entry of a folder, hidden ones included, without "." and "..".
QFileInfoList folderEntries(const QString& folder) {
    // System adds broken links, pipes, sockets and devices, which would otherwise be left out.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Unsorted);
}

// A real folder, not a link to one: descending through links could leave the tree or loop forever.
bool isRealFolder(const QFileInfo& entry) {
    return entry.isDir() && !entry.isSymLink();
}

} // namespace

QString resolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // canonicalFilePath is empty for a missing path, so missing names move into `rest` until an
    // existing parent is found. If /data links to /mnt/d and /data/new/x.txt does not exist,
    // `rest` becomes "/new/x.txt" and the result "/mnt/d/new/x.txt".
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        // The root is its own parent; without this stop the loop could not end there.
        if (info.path() == existing)
            break;
        rest = QLatin1Char('/') + info.fileName() + rest;
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // Cleaned again because a canonical "/" followed by "/new" would give "//new".
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

bool isSameOrInside(const QString& path, const QString& folder) {
    const QString inner = resolvedPath(path);
    const QString outer = resolvedPath(folder);
    // The added slash keeps "/data/older" from counting as inside "/data/old"; the root already
    // ends with one.
    return inner == outer || inner.startsWith(outer == QLatin1String("/") ? outer : outer + QLatin1Char('/'));
}

bool deleteFolderToTrash(Desktop& desktop, const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    try {
        return desktop.moveToTrash(QDir::cleanPath(folder));
    } catch (const std::exception&) {
        return false;
    }
}

bool emptyFolder(const QString& folder, bool recursive) {
    // An empty path would name the working folder; there is nothing sensible to empty.
    if (folder.isEmpty())
        return true;
    for (const QFileInfo& entry : folderEntries(folder)) {
        if (!isRealFolder(entry)) {
            // A link to a folder also comes here, and only the link is deleted.
            QFile::remove(entry.filePath());
        } else if (recursive) {
            emptyFolder(entry.filePath(), true);
            // rmdir takes only an empty folder, so a sub-folder that still holds an undeletable
            // entry stays.
            QDir().rmdir(entry.filePath());
        }
    }
    return true;
}

qint64 countEntries(const QString& folder, bool recursive) {
    qint64 count = 2;
    if (folder.isEmpty())
        return count;
    for (const QFileInfo& entry : folderEntries(folder)) {
        ++count;
        // Each sub-folder's count starts at 2 as well: three files and a sub-folder with two files
        // give 2 + 4 + (2 + 2) = 10.
        if (recursive && isRealFolder(entry))
            count += countEntries(entry.filePath(), true);
    }
    return count;
}

bool resourceToStream(const QString& resourcePath, QIODevice* stream) {
    if (!stream)
        return false;
    QFile resource(resourcePath);
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = resource.readAll();
    if (bytes.isEmpty())
        return false;
    // A short write counts as a failure too.
    return stream->write(bytes) == bytes.size();
}

bool openRegularFile(QFile& file, const QString& path, QString* why) {
    // O_NONBLOCK lets the open return at once on a named pipe that has no writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    QString reason;
    if (fd < 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    else if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        reason = QStringLiteral("It is not a plain file (a folder, a named pipe or a device).");
    else if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    else
        reason = file.errorString();
    // Reached only on failure: once file.open succeeds, the QFile owns the descriptor and closes
    // it.
    if (fd >= 0)
        ::close(fd);
    if (why)
        *why = reason;
    return false;
}

QByteArray readWholeFile(const QString& path) {
    // Non-blocking and regular files only: a named pipe where a file is expected must not hold the caller.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat status {};
    QByteArray bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // The size is fixed here: a file that shrinks before the read ends gives an empty result
        // instead of a partly filled one, and bytes appended later are not read.
        bytes.resize(static_cast<qsizetype>(status.st_size));
        if (!readExactly(fd, bytes.data(), static_cast<size_t>(bytes.size())))
            bytes.clear();
    }
    ::close(fd);
    return bytes;
}

QString bareFileName(const QString& stored) {
    const qsizetype slash =
        std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    // Without a separator `slash` is -1 and the whole text is kept; "C:\docs\a.txt" gives "a.txt".
    const QString name = stored.mid(slash + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

} // namespace tavistra
