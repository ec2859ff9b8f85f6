/*
 * Writes, reads and checks the JSON list that describes a backup's files. Entries collected with
 * add() are kept in a hash by relative path; write() stores them, read() feeds them back through
 * add(), and check() compares them with the files on disk. That check looks at names and sizes,
 * while the stored digests allow content to be compared with what fileDigest() computes.
 */
#include "tools/backupmanifest.h"

#include "support/error.h"
#include "support/fileops.h"
#include "support/usertree.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace tavistra {

namespace {

constexpr int kNamed = 10;

// paths is a copy, so sorting leaves the caller's list alone. Twelve paths give the headline with
// 12, the first ten in order and "and 2 more."
QString namedList(const QString& headline, QStringList paths) {
    std::sort(paths.begin(), paths.end());
    QString text = headline.arg(paths.size()) + QStringLiteral("\r\n") +
                   paths.mid(0, kNamed).join(QStringLiteral("\r\n"));
    if (paths.size() > kNamed)
        text += QStringLiteral("\r\nand %1 more.").arg(paths.size() - kNamed);
    return text;
}

} // namespace

QString ManifestCheck::message() const {
    QStringList parts{QStringLiteral("The backup does not match its list of files; restore is cancelled.")};
    if (!missing.isEmpty())
        parts << namedList(QStringLiteral("Missing from the backup (%1):"), missing);
    if (!changed.isEmpty())
        parts << namedList(QStringLiteral("Of another size than the list says (%1):"), changed);
    if (!unlisted.isEmpty())
        parts << namedList(QStringLiteral("Not in the list (%1):"), unlisted);
    return parts.join(QStringLiteral("\r\n"));
}

QString BackupManifest::fileName() {
    return QStringLiteral("backup-manifest.json");
}

std::optional<BackupManifest> BackupManifest::read(const QString& backupFolder) {
    const QString path = backupFolder + QLatin1Char('/') + fileName();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file;
    QJsonParseError error{};
    // A file that cannot be opened yields a null document, and so does broken JSON, so the one
    // test below covers both.
    const QJsonDocument document =
        openRegularFile(file, path) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isObject())
        throw Error(QStringLiteral("The backup's list of files cannot be read: ") + path);
    BackupManifest manifest;
    // Absent or mistyped values become an empty array, empty text or zero rather than errors, so
    // an object without "files" gives an empty manifest.
    for (const QJsonValue& value : document.object().value(QStringLiteral("files")).toArray()) {
        const QJsonObject entry = value.toObject();
        // JSON numbers are read as doubles, which hold sizes exactly up to 2^53 bytes.
        manifest.add(entry.value(QStringLiteral("path")).toString(),
                     static_cast<qint64>(entry.value(QStringLiteral("size")).toDouble()),
                     QByteArray::fromHex(entry.value(QStringLiteral("sha256")).toString().toLatin1()));
    }
    return manifest;
}

void BackupManifest::write(const QString& backupFolder) const {
    // The hash has no fixed order; sorting makes the same entries give the same list.
    QStringList paths = m_entries.keys();
    std::sort(paths.begin(), paths.end());
    QJsonArray files;
    for (const QString& path : std::as_const(paths)) {
        const ManifestEntry& entry = m_entries[path];
        files.append(QJsonObject{{QStringLiteral("path"), path},
                                 {QStringLiteral("size"), double(entry.size)},
                                 {QStringLiteral("sha256"), QString::fromLatin1(entry.sha256.toHex())}});
    }
    const QJsonObject document{{QStringLiteral("program"), QStringLiteral("Tavistra")},
                               {QStringLiteral("format"), 1},
                               {QStringLiteral("files"), files}};
    const QString path = backupFolder + QLatin1Char('/') + fileName();
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed write
    // leaves an earlier list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(document).toJson()) < 0 ||
        !file.commit())
        throw Error(
            QStringLiteral("Cannot write the backup's list of files %1: %2").arg(path, file.errorString()));
}

// The pointer leads into m_entries and can be invalidated by a later add().
const ManifestEntry* BackupManifest::find(const QString& path) const {
    const auto found = m_entries.constFind(path);
    return found == m_entries.constEnd() ? nullptr : &found.value();
}

ManifestCheck BackupManifest::check(const QString& backupFolder, const QStringList& trees) const {
    ManifestCheck result;
    // Entries are crossed off this copy as their files turn up, and what remains is missing. With
    // a and b listed, and a and c on disk, b is missing and c unlisted. A tree named twice would
    // find its entries gone the second time and have its files reported as unlisted.
    QHash<QString, ManifestEntry> unseen = m_entries;
    for (const QString& tree : trees) {
        const TreeListing listing = listUserTree(backupFolder + QLatin1Char('/') + tree);
        for (const QString& file : listing.files) {
            const QString path = tree + QLatin1Char('/') + file;
            const auto listed = unseen.constFind(path);
            if (listed == unseen.constEnd()) {
                result.unlisted << path;
                continue;
            }
            if (QFileInfo(backupFolder + QLatin1Char('/') + path).size() != listed->size)
                result.changed << path;
            unseen.erase(listed);
        }
    }
    result.missing = unseen.keys();
    return result;
}

// An empty result means failure and cannot be confused with an empty file, which still has a
// 32-byte digest.
QByteArray fileDigest(const QString& path) {
    QFile file;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    if (!openRegularFile(file, path) || !digest.addData(&file))
        return {};
    return digest.result();
}

} // namespace tavistra
