#pragma once

// The list of a backup's files, written last into the backup folder: each file's path, size and
// SHA-256 digest. A restore checks the backup against it before it changes anything, and each copied
// file's digest as it is copied.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavistra {

struct ManifestEntry {
    qint64 size = 0;
    QByteArray sha256;
};

// What a backup folder holds that its list does not say, or the other way round.
struct ManifestCheck {
    QStringList missing;  // listed, not in the backup
    QStringList changed;  // in the backup with another size than listed
    QStringList unlisted; // in the backup, not listed

    bool matches() const { return missing.isEmpty() && changed.isEmpty() && unlisted.isEmpty(); }
    // "The backup does not match its list of files; restore is cancelled." with what is missing, changed
    // and unlisted, ten names of each.
    QString message() const;
};

class BackupManifest {
public:
    // "backup-manifest.json", directly in the backup folder.
    static QString fileName();

    // The manifest of a backup folder; nullopt when there is none (a backup made before there were
    // manifests). Throws Error when the file is there but cannot be read.
    static std::optional<BackupManifest> read(const QString& backupFolder);
    // Throws Error naming the file when it cannot be written whole.
    void write(const QString& backupFolder) const;

    // Paths relative to the backup folder ("Data/reports.dat").
    void add(const QString& path, qint64 size, const QByteArray& sha256) {
        m_entries.insert(path, {size, sha256});
    }
    const QHash<QString, ManifestEntry>& entries() const { return m_entries; }
    const ManifestEntry* find(const QString& path) const;

    // Compares the files of the backup's trees (names and sizes) with the list.
    ManifestCheck check(const QString& backupFolder, const QStringList& trees) const;

private:
    QHash<QString, ManifestEntry> m_entries;
};

// The SHA-256 digest of a whole file; empty when it cannot be read.
QByteArray fileDigest(const QString& path);

} // namespace tavistra
