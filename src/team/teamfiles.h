#pragma once

// Files on the team server: a report's files and the library (master templates, documents list), each
// file a row naming its content by SHA-256; a content is stored once however many files have it.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <functional>

namespace tavistra {

class TeamConnection;

// Relative path → SHA-256 (hex) of each file.
using TeamFileList = QMap<QString, QString>;

// What a push or pull did.
struct TeamFilesMoved {
    qint64 version = 0; // the report's version on the server afterwards
    int files = 0;      // files sent or written
};

class TeamFiles {
public:
    // Told the path of each file as it is sent or written, for a window's progress.
    using Progress = std::function<void(const QString& path)>;

    explicit TeamFiles(TeamConnection& connection, Progress progress = {})
        : m_connection(connection), m_progress(std::move(progress)) {}

    // The files of a report folder that travel: everything but temporary copies, files being written
    // and the generated report (made again from the documents).
    static TeamFileList reportFolderFiles(const QString& folder);

    // The report's version on the server (0 before its first push).
    qint64 reportVersion(const QString& reportNo);
    // Sends the files that differ from the server's, removes those the folder no longer has, and raises
    // the version when anything changed. Runs inside the caller's transaction, so that a broken link
    // leaves the server's previous version whole.
    TeamFilesMoved pushReport(const QString& reportNo, const QString& folder);
    // Writes the server's files that differ from the folder's, each as "<name>.part" renamed into place.
    // Files the server lacks are left alone.
    TeamFilesMoved pullReport(const QString& reportNo, const QString& folder);

    // The library: kind "Templates" (the *.xml of the templates folder) or "Documents" (every file).
    // Sends the folder's files changed after `changedAfter` (all of them when it is invalid).
    void pushLibrary(const QString& kind, const QString& folder, const QDateTime& changedAfter = {});
    int pullLibrary(const QString& kind, const QString& folder);

private:
    // Stores a content unless the server has it; returns its SHA-256.
    QString storeContent(const QByteArray& content);
    QByteArray content(const QString& sha256);
    // Writes the server's contents for the paths that differ; returns how many were written.
    int writeDiffering(const TeamFileList& server, const QString& folder);

    TeamConnection& m_connection;
    Progress m_progress;
};

// The SHA-256 of a content as hexadecimal text.
QString teamSha256(const QByteArray& content);

} // namespace tavistra
