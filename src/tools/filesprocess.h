#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace tavistra {

// Walks a folder tree depth-first and hands every matching file to its owner: each folder's
// sub-folders first, then its own files. A counting walk lets the owner size its progress display
// before the processing walk. A callback stops the walk by setting its abort argument.
class TFilesProcess : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Path READ path WRITE setPath)
    Q_PROPERTY(bool Cancelled READ cancelled WRITE setCancelled)
    Q_PROPERTY(QString Criteria READ criteria WRITE setCriteria)
    Q_PROPERTY(bool Recurse READ recurse WRITE setRecurse)
    Q_PROPERTY(MediaTypes MediaTypes READ mediaTypes WRITE setMediaTypes)

public:
    enum MediaType {
        mtDRIVE_REMOVABLE = 0x01,
        mtDRIVE_FIXED = 0x02,
        mtDRIVE_REMOTE = 0x04,
        mtDRIVE_CDROM = 0x08,
        mtDRIVE_RAMDISK = 0x10,
    };
    Q_DECLARE_FLAGS(MediaTypes, MediaType)
    Q_FLAG(MediaTypes)

    // (sender, full path of the file, running number, abort) -> ignored
    using FileProcessCallback = std::function<bool(TFilesProcess&, const QString&, qint64, bool&)>;
    // (sender, files counted so far, abort) -> ignored
    using FileCountProgressCallback = std::function<bool(TFilesProcess&, qint64, bool&)>;

    explicit TFilesProcess(QObject* parent = nullptr);

    // The number of matching files under folder; calls the count progress callback for each.
    qint64 countFiles(const QString& folder, const QString& pattern, bool recurse);
    // Hands every matching file under folder to the process callback; returns how many were handed.
    // A callback that throws for one file does not stop the walk.
    qint64 processFiles(const QString& folder, const QString& pattern, bool recurse);

    // Stored settings; the walks take their folder, pattern and recursion as arguments.
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QString criteria() const { return m_criteria; }
    void setCriteria(const QString& criteria) { m_criteria = criteria; }
    bool recurse() const { return m_recurse; }
    void setRecurse(bool recurse) { m_recurse = recurse; }
    MediaTypes mediaTypes() const { return m_mediaTypes; }
    void setMediaTypes(MediaTypes types) { m_mediaTypes = types; }

    bool cancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

    void setFileProcessCallback(FileProcessCallback callback) { m_processCallback = std::move(callback); }
    void setFileCountProgressCallback(FileCountProgressCallback callback) {
        m_countCallback = std::move(callback);
    }

private:
    enum class Walk { Count, Process };

    qint64 start(Walk walk, const QString& folder, const QString& pattern, bool recurse);
    qint64 walkFolder(const QString& folder);
    void handFile(const QString& filePath);

    QString m_path;
    bool m_cancelled = false;
    QString m_criteria = QStringLiteral("*.*");
    bool m_recurse = true;
    MediaTypes m_mediaTypes;
    FileProcessCallback m_processCallback;
    FileCountProgressCallback m_countCallback;

    // State of the walk in progress.
    Walk m_walk = Walk::Count;
    QStringList m_nameFilters;
    bool m_walkRecurses = true;
    qint64 m_progress = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFilesProcess::MediaTypes)

} // namespace tavistra
