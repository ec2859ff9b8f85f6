#include "support/fileops.h"

#include "support/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <unistd.h>

namespace tavistra {

namespace {

// Every entry of a folder, hidden ones included, without "." and "..".
QFileInfoList folderEntries(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Unsorted);
}

// A real folder, not a link to one: descending through links could leave the tree or loop forever.
bool isRealFolder(const QFileInfo& entry) {
    return entry.isDir() && !entry.isSymLink();
}

// The kernel copies the bytes itself where it can, as cp does; otherwise they pass through a buffer.
bool copyContent(QFile& in, QFile& out) {
    qint64 copied = 0;
    for (;;) {
        const ssize_t sent = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, 1 << 30, 0);
        if (sent == 0)
            return true;
        if (sent < 0)
            break;
        copied += sent;
    }
    if (copied > 0 || !in.seek(0))
        return false;
    static constexpr qint64 kChunk = 256 * 1024;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), kChunk);
        if (read <= 0)
            return read == 0;
        if (out.write(buffer.constData(), read) != read)
            return false;
    }
}

} // namespace

bool copyFileWhole(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QString partial = target + QStringLiteral(".part");
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    bool ok = copyContent(in, out);
    out.close();
    ok = ok && out.error() == QFileDevice::NoError && out.setPermissions(in.permissions());
    std::error_code error;
    if (ok)
        std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
    if (!ok || error) {
        QFile::remove(partial);
        return false;
    }
    return true;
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
            QFile::remove(entry.filePath());
        } else if (recursive) {
            emptyFolder(entry.filePath(), true);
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
    return stream->write(bytes) == bytes.size();
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.readAll();
}

QString bareFileName(const QString& stored) {
    const qsizetype slash =
        std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    const QString name = stored.mid(slash + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

} // namespace tavistra
