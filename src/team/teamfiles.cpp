/*
 * Moves files between local folders and the team server by comparing lists of path and SHA-256, so
 * that only differing files cross the link. Contents are stored under their hash, and the rows for
 * reports and library name that hash. A push stores a content before writing the row that names
 * it; a pull checks each path and content before replacing a local file. Pushing a report relies
 * on the caller's transaction, while pulling one opens its own.
 */
#include "team/teamfiles.h"

#include "support/error.h"
#include "support/fileops.h"
#include "team/teamconnection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <openssl/evp.h>

namespace tavistra {

namespace {

const QString kPartSuffix = QStringLiteral(".part");

// The match is on the path relative to the report folder and minds case: "Report/a.pdf" stays
// behind, while "Reports/a.pdf" and "x/Report/a.pdf" travel.
bool travels(const QString& relative) {
    return !relative.endsWith(QLatin1String(".~xml")) && !relative.endsWith(kPartSuffix) &&
           !relative.startsWith(QLatin1String("Report/"));
}

// A path from the server stays inside the folder it is written to: relative, no "..", no empty part.
bool safeRelativePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    // Splitting keeps empty parts, so "a//b" and "a/" are refused, as is "a/../b"; a name such as
    // "a..b" passes.
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

QByteArray readFile(const QString& path) {
    QFile file;
    QString why;
    if (!openRegularFile(file, path, &why))
        throw Error(QStringLiteral("Could not read %1: %2").arg(path, why));
    return file.readAll();
}

// Writes beside the file first, so that a cut leaves the old file or the new one, never half of one.
void writeThroughPart(const QString& path, const QByteArray& content) {
    // The path may lie in a subfolder that this machine does not have yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString part = path + kPartSuffix;
    QFile file(part);
    // QFile buffers what it is given, so a full disk may show only at the flush. Without that
    // check a short file could be renamed over a good one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() ||
        !file.flush())
        throw Error(QStringLiteral("Could not write ") + part);
    file.close();
    // QFile::rename refuses a target that exists, whereas the POSIX rename replaces it in one
    // step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
        throw Error(QStringLiteral("Could not write ") + path);
}

// The statement must select the path or name first and the hash second.
TeamFileList listOf(const TeamRows& rows) {
    TeamFileList list;
    for (int row = 0; row < rows.count(); ++row)
        list.insert(rows.text(row, 0), rows.text(row, 1));
    return list;
}

} // namespace

// OpenSSL's digest uses the processor's SHA instructions: every push hashes the whole report folder to
// find what changed, and that is most of a small push's time.
QString teamSha256(const QByteArray& content) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(content.constData(), static_cast<size_t>(content.size()), digest, &length, EVP_sha256(),
                   nullptr) != 1)
        throw Error(QStringLiteral("A file's SHA-256 could not be computed."));
    // The 32 bytes become 64 lower-case hex digits. Hashes are compared as plain strings
    // throughout, so this form must stay the same as the one already stored.
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length))
            .toHex());
}

TeamFileList TeamFiles::reportFolderFiles(const QString& folder) {
    TeamFileList files;
    const QDir root(folder);
    // Hidden files are listed too, but symbolic links are not, so nothing from outside the folder
    // is sent through one.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        if (travels(relative))
            files.insert(relative, teamSha256(readFile(path)));
    }
    return files;
}

// Asking first spares sending a large content the server already has. The conflict clause covers
// another connection storing the same content between the two statements.
QString TeamFiles::storeContent(const QByteArray& content) {
    const QString sha = teamSha256(content);
    if (m_connection.run("SELECT 1 FROM tavistra.blobs WHERE sha256 = $1", {sha}).count() == 0)
        m_connection.run(
            "INSERT INTO tavistra.blobs (sha256, content) VALUES ($1, $2) ON CONFLICT DO NOTHING",
            {sha, content});
    return sha;
}

// The content comes back in binary form because bytes() copies the value without decoding it. It
// is hashed again, so a damaged content throws before it can reach a local file.
QByteArray TeamFiles::content(const QString& sha256) {
    const TeamRows rows =
        m_connection.run("SELECT content FROM tavistra.blobs WHERE sha256 = $1", {sha256}, /*binary=*/true);
    if (rows.count() == 0)
        throw Error(QStringLiteral("The team server lacks a file's content: ") + sha256);
    QByteArray bytes = rows.bytes(0, 0);
    if (teamSha256(bytes) != sha256)
        throw Error(QStringLiteral("A file's content on the team server is damaged: ") + sha256);
    return bytes;
}

qint64 TeamFiles::reportVersion(const QString& reportNo) {
    const TeamRows rows =
        m_connection.run("SELECT version FROM tavistra.reports WHERE reportno = $1", {reportNo});
    return rows.count() == 0 ? 0 : rows.integer(0, 0);
}

TeamFilesMoved TeamFiles::pushReport(const QString& reportNo, const QString& folder) {
    // A folder that is gone would read as a report whose every file was removed.
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("The folder of report %1 could not be found: %2").arg(reportNo, folder));
    const TeamFileList server = listOf(
        m_connection.run("SELECT path, sha256 FROM tavistra.report_files WHERE reportno = $1", {reportNo}));
    const TeamFileList local = reportFolderFiles(folder);
    QStringList changed;
    // A path the server lacks gives an empty string here, which no hash equals, so new files count
    // as changed. With a:1, b:2, d:4 on the server and a:1, b:3, c:5 in the folder, b and c are
    // changed and d is removed.
    for (auto it = local.begin(); it != local.end(); ++it)
        if (server.value(it.key()) != it.value())
            changed << it.key();
    QStringList removed;
    for (auto it = server.begin(); it != server.end(); ++it)
        if (!local.contains(it.key()))
            removed << it.key();
    TeamFilesMoved moved{reportVersion(reportNo), 0};
    // An unchanged folder keeps its version, so pushing twice in a row raises it at most once.
    if (changed.isEmpty() && removed.isEmpty())
        return moved;

    // The report must already have its row in reports, as the new version is read from the updated
    // row. Raising it before the files are sent also locks that row, so a second push of the same
    // report waits here until this transaction ends.
    moved.version = m_connection
                        .run("UPDATE tavistra.reports SET version = version + 1, changed = now() "
                             "WHERE reportno = $1 RETURNING version",
                             {reportNo})
                        .integer(0, 0);
    const QDir root(folder);
    for (const QString& path : changed) {
        if (m_progress)
            m_progress(path);
        // The content as read now: a file changed since it was listed goes as it is.
        const QString sha = storeContent(readFile(root.filePath(path)));
        m_connection.run(
            "INSERT INTO tavistra.report_files (reportno, path, sha256, version) VALUES ($1, $2, $3, "
            "$4) ON CONFLICT (reportno, path) DO UPDATE SET sha256 = EXCLUDED.sha256, "
            "version = EXCLUDED.version",
            {reportNo, path, sha, moved.version});
        ++moved.files;
    }
    for (const QString& path : removed)
        m_connection.run("DELETE FROM tavistra.report_files WHERE reportno = $1 AND path = $2",
                         {reportNo, path});
    return moved;
}

// Compares by content, not by time, and leaves local files that the list does not name. When it
// throws midway, the files already replaced stay; the next call finds them equal and goes on with
// the rest.
int TeamFiles::writeDiffering(const TeamFileList& server, const QString& folder) {
    const QDir root(folder);
    int written = 0;
    for (auto it = server.begin(); it != server.end(); ++it) {
        // Checked before the path is joined to the folder, so a refused name is neither read nor
        // written.
        if (!safeRelativePath(it.key()))
            throw Error(QStringLiteral("The team server names a file outside its folder: ") + it.key());
        const QString path = root.filePath(it.key());
        if (QFileInfo(path).isFile() && teamSha256(readFile(path)) == it.value())
            continue;
        if (m_progress)
            m_progress(it.key());
        writeThroughPart(path, content(it.value()));
        ++written;
    }
    return written;
}

TeamFilesMoved TeamFiles::pullReport(const QString& reportNo, const QString& folder) {
    TeamFilesMoved moved;
    // One snapshot: the list and the version belong together.
    m_connection.transaction([&] {
        // The server accepts the isolation level only before the transaction's first query, so
        // this must stay the first statement. For the same reason pullReport must not be called
        // inside another transaction.
        m_connection.run("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        moved.version = reportVersion(reportNo);
        const TeamFileList server = listOf(m_connection.run(
            "SELECT path, sha256 FROM tavistra.report_files WHERE reportno = $1", {reportNo}));
        QDir().mkpath(folder);
        // A rollback does not undo files written to disk.
        moved.files = writeDiffering(server, folder);
    });
    return moved;
}

void TeamFiles::pushLibrary(const QString& kind, const QString& folder, const QDateTime& changedAfter) {
    // An empty filter list matches every file name. Subfolders are not searched, and names gone
    // from the folder keep their rows on the server.
    const QStringList filters =
        kind == QLatin1String("Templates") ? QStringList{QStringLiteral("*.xml")} : QStringList{};
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList(filters, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (changedAfter.isValid() && file.lastModified() <= changedAfter)
            continue;
        if (m_progress)
            m_progress(file.fileName());
        const QString sha = storeContent(readFile(file.filePath()));
        // A new name starts at version 1. An existing one goes up by one only when its hash
        // differs, so sending the same file again changes nothing.
        m_connection.run(
            "INSERT INTO tavistra.library (kind, name, sha256, version) VALUES ($1, $2, $3, 1) "
            "ON CONFLICT (kind, name) DO UPDATE SET sha256 = EXCLUDED.sha256, "
            "version = tavistra.library.version + 1 WHERE tavistra.library.sha256 <> EXCLUDED.sha256",
            {kind, file.fileName(), sha});
    }
}

// Needs no snapshot: the list comes from one statement, and each content is fetched by the hash in
// it, so a later push cannot mix versions.
int TeamFiles::pullLibrary(const QString& kind, const QString& folder) {
    const TeamFileList server =
        listOf(m_connection.run("SELECT name, sha256 FROM tavistra.library WHERE kind = $1", {kind}));
    QDir().mkpath(folder);
    return writeDiffering(server, folder);
}

} // namespace tavistra
