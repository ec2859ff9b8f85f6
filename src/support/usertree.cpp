#include "support/usertree.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace tavistra {

namespace {

constexpr int kNamedEntries = 10;

bool isValidUtf8(const QByteArray& name) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(name);
    return !decoder.hasError();
}

struct Entry {
    QByteArray name;
    QString shown;
    unsigned mode;
};

void sortByName(QList<Entry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int folded = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
}

class Lister {
public:
    explicit Lister(TreeListing& listing) : m_listing(listing) {}

    void walk(const QByteArray& folder, const QString& relative) {
        QList<Entry> folders;
        QList<Entry> files;
        if (!read(folder, relative, folders, files))
            return;
        for (const Entry& sub : std::as_const(folders)) {
            const QString path = join(relative, sub.shown);
            m_listing.folders.append(path);
            walk(folder + '/' + sub.name, path);
        }
        for (const Entry& file : std::as_const(files))
            m_listing.files.append(join(relative, file.shown));
    }

private:
    static QString join(const QString& relative, const QString& name) {
        return relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
    }

    bool read(const QByteArray& folder, const QString& relative, QList<Entry>& folders, QList<Entry>& files) {
        DIR* dir = ::opendir(folder.constData());
        if (!dir) {
            m_listing.leftOut.append({relative.isEmpty() ? QStringLiteral(".") : relative,
                                      QStringLiteral("a folder that cannot be read")});
            return false;
        }
        QList<Entry> entries;
        while (const dirent* item = ::readdir(dir)) {
            const QByteArray name(item->d_name);
            struct stat status {};
            if (name == "." || name == ".." || ::lstat((folder + '/' + name).constData(), &status) != 0)
                continue; // an entry gone meanwhile is no part of the tree
            entries.append({name, QFile::decodeName(name), status.st_mode});
        }
        ::closedir(dir);
        sortByName(entries);
        for (const Entry& entry : std::as_const(entries)) {
            if (const QString reason = leftOutReason(entry.name, entry.mode); !reason.isEmpty())
                m_listing.leftOut.append({join(relative, entry.shown), reason});
            else
                (S_ISDIR(entry.mode) ? folders : files).append(entry);
        }
        return true;
    }

    TreeListing& m_listing;
};

} // namespace

QString leftOutReason(const QByteArray& name, unsigned mode) {
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    if (!isValidUtf8(name))
        return QStringLiteral("a name that is not valid UTF-8");
    if (name.startsWith(".~lock."))
        return QStringLiteral("a lock file");
    if (name.startsWith('.'))
        return S_ISDIR(mode) ? QStringLiteral("a hidden folder") : QStringLiteral("a hidden file");
    if (S_ISDIR(mode))
        return {};
    if (!S_ISREG(mode))
        return QStringLiteral("not a regular file");
    if (name.endsWith(".part"))
        return QStringLiteral("an unfinished download");
    return {};
}

TreeListing listUserTree(const QString& root) {
    TreeListing listing;
    const QByteArray path = QFile::encodeName(root);
    struct stat status {};
    if (root.isEmpty() || ::lstat(path.constData(), &status) != 0)
        return listing;
    if (S_ISLNK(status.st_mode)) {
        listing.leftOut.append({QStringLiteral("."), QStringLiteral("a link")});
        return listing;
    }
    if (!S_ISDIR(status.st_mode)) {
        listing.leftOut.append({QStringLiteral("."), QStringLiteral("not a folder")});
        return listing;
    }
    Lister(listing).walk(path, QString());
    return listing;
}

QString leftOutMessage(const QList<LeftOut>& leftOut) {
    if (leftOut.isEmpty())
        return {};
    QStringList named;
    for (qsizetype i = 0; i < leftOut.size() && i < kNamedEntries; ++i)
        named << QStringLiteral("%1 (%2)").arg(leftOut[i].path, leftOut[i].reason);
    QString text = leftOut.size() == 1 ? QStringLiteral("1 file was left out: ")
                                       : QStringLiteral("%1 files were left out: ").arg(leftOut.size());
    text += named.join(QStringLiteral(", "));
    if (leftOut.size() > kNamedEntries)
        text += QStringLiteral(" and %1 more").arg(leftOut.size() - kNamedEntries);
    return text;
}

} // namespace tavistra
