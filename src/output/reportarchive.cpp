/*
 * Packs a staging folder into a ZIP with libarchive, which passes its output block by block to
 * writeToFile and so into a QSaveFile. The file is opened first, then the archive; the entries
 * follow, the archive is closed and only then is the file committed. A failure on the way throws
 * an Error before the commit, which leaves an earlier file at that path as it was.
 */
#include "output/reportarchive.h"

#include "output/discstaging.h"
#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tavistra {

namespace {

using Archive = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// The archive's output: libarchive says nothing of why its writer failed, so the file's own reason is
// kept here for the message.
struct ArchiveOutput {
    QSaveFile file;
    QString failure;
};

// Why a write of the file failed: Qt's buffered writer reports a full disk or a size limit as an
// unknown error, while the system's error number still names it.
QString writeFailure(const QFileDevice& file) {
    // Read before any other call can change it. The number means something only because both
    // callers set errno to 0 just before the operation; if it is still 0, Qt's own message is
    // used.
    const int error = errno;
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
}

la_ssize_t writeToFile(archive*, void* output, const void* buffer, size_t length) {
    auto* out = static_cast<ArchiveOutput*>(output);
    errno = 0;
    const qint64 written = out->file.write(static_cast<const char*>(buffer), qint64(length));
    // Only the first failure is kept, so that later writes, such as those made while closing, do
    // not hide the cause. The negative result tells libarchive that the write failed.
    if (written < 0 && out->failure.isEmpty())
        out->failure = writeFailure(out->file);
    return written;
}

[[noreturn]] void fail(const QString& archivePath, const QString& reason) {
    throw Error(QStringLiteral("Cannot write the archive %1: %2").arg(archivePath, reason));
}

// The reason of a failed archive call: libarchive's message, else the output file's, else the system's.
QString reasonOf(archive* zip, const ArchiveOutput& output) {
    if (!output.failure.isEmpty())
        return output.failure;
    if (const char* message = archive_error_string(zip); message && *message)
        return QString::fromLocal8Bit(message);
    if (const int error = archive_errno(zip); error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("the archive library gave no reason");
}

void check(archive* zip, int status, const ArchiveOutput& output, const QString& archivePath) {
    // libarchive's status codes fall as they get worse, so a warning passes and only
    // ARCHIVE_FAILED and ARCHIVE_FATAL throw.
    if (status < ARCHIVE_WARN)
        fail(archivePath, reasonOf(zip, output));
}

mode_t modeOf(const QFileInfo& info) {
    const QFile::Permissions permissions = info.permissions();
    mode_t mode = 0644;
    // One execute bit is enough: a file with 0744 is stored as 0755, and one with 0600 as 0644.
    if (permissions & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
        mode = 0755;
    return mode;
}

void addEntry(archive* zip, const ArchiveOutput& output, const QString& path, bool folder,
              const QString& name, const QString& archivePath) {
    const QFileInfo info(path);
    const Entry entry(archive_entry_new(), &archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    if (folder) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0755);
        check(zip, archive_write_header(zip, entry.get()), output, archivePath);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(archivePath, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), modeOf(info));
    archive_entry_set_size(entry.get(), file.size());
    check(zip, archive_write_header(zip, entry.get()), output, archivePath);
    char buffer[64 * 1024];
    qint64 read;
    while ((read = file.read(buffer, sizeof buffer)) > 0) {
        // A short write counts as a failure too, not just a negative result.
        if (archive_write_data(zip, buffer, size_t(read)) != read)
            fail(archivePath, reasonOf(zip, output));
    }
    // The loop ends on 0 at the end of the file and on a negative count after a read error;
    // without this test the error would pass for the end.
    if (read < 0)
        fail(archivePath, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
}

} // namespace

void writeReportArchive(const QString& stagingFolder, const QString& archivePath) {
    // Declared before zip so that it is destroyed after it: freeing an archive that an error left
    // open can still call writeToFile with this object.
    ArchiveOutput output;
    output.file.setFileName(archivePath);
    if (!output.file.open(QIODevice::WriteOnly))
        fail(archivePath, output.file.errorString());
    const Archive zip(archive_write_new(), &archive_write_free);
    check(zip.get(), archive_write_set_format_zip(zip.get()), output, archivePath);
    check(zip.get(), archive_write_open2(zip.get(), &output, nullptr, writeToFile, nullptr, nullptr), output,
          archivePath);

    forEachStagedEntry(stagingFolder, [&](const QString& path, bool folder, const QString& relativePath) {
        addEntry(zip.get(), output, path, folder, relativePath, archivePath);
    });
    // Closing writes the ZIP's central directory through writeToFile, so it must succeed before
    // the commit.
    check(zip.get(), archive_write_close(zip.get()), output, archivePath);
    errno = 0;
    if (!output.file.commit())
        fail(archivePath, writeFailure(output.file));
}

} // namespace tavistra
