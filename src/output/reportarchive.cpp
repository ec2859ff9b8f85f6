#include "output/reportarchive.h"

#include "output/discstaging.h"
#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace tavistra {

namespace {

using Archive = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

la_ssize_t writeToFile(archive*, void* file, const void* buffer, size_t length) {
    return static_cast<QSaveFile*>(file)->write(static_cast<const char*>(buffer), qint64(length));
}

[[noreturn]] void fail(const QString& archivePath, const QString& reason) {
    throw Error(QStringLiteral("Cannot write the archive %1: %2").arg(archivePath, reason));
}

void check(archive* zip, int status, const QString& archivePath) {
    if (status < ARCHIVE_WARN)
        fail(archivePath, QString::fromLocal8Bit(archive_error_string(zip)));
}

mode_t modeOf(const QFileInfo& info) {
    const QFile::Permissions permissions = info.permissions();
    mode_t mode = 0644;
    if (permissions & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
        mode = 0755;
    return mode;
}

void addEntry(archive* zip, const QFileInfo& info, const QString& name, const QString& archivePath) {
    const Entry entry(archive_entry_new(), &archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    if (info.isDir()) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0755);
        check(zip, archive_write_header(zip, entry.get()), archivePath);
        return;
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        fail(archivePath, QStringLiteral("cannot read ") + info.filePath());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), modeOf(info));
    archive_entry_set_size(entry.get(), file.size());
    check(zip, archive_write_header(zip, entry.get()), archivePath);
    char buffer[64 * 1024];
    qint64 read;
    while ((read = file.read(buffer, sizeof buffer)) > 0) {
        if (archive_write_data(zip, buffer, size_t(read)) != read)
            fail(archivePath, QString::fromLocal8Bit(archive_error_string(zip)));
    }
    if (read < 0)
        fail(archivePath, QStringLiteral("cannot read ") + info.filePath());
}

} // namespace

void writeReportArchive(const QString& stagingFolder, const QString& archivePath) {
    QSaveFile output(archivePath);
    if (!output.open(QIODevice::WriteOnly))
        fail(archivePath, output.errorString());
    const Archive zip(archive_write_new(), &archive_write_free);
    check(zip.get(), archive_write_set_format_zip(zip.get()), archivePath);
    check(zip.get(), archive_write_open2(zip.get(), &output, nullptr, writeToFile, nullptr, nullptr),
          archivePath);

    forEachStagedEntry(stagingFolder, [&](const QFileInfo& entry, const QString& relativePath) {
        addEntry(zip.get(), entry, relativePath, archivePath);
    });
    check(zip.get(), archive_write_close(zip.get()), archivePath);
    if (!output.commit())
        fail(archivePath, output.errorString());
}

} // namespace tavistra
