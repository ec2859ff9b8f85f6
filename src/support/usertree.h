#pragma once

// Lists a folder tree that came from the user (a report folder, a backup, the data folders) for copying:
// only real folders and regular files are taken. Links are never followed, and what a client or a
// restore should not receive is left out and named: links, hidden files (a word processor's
// ".~lock.report.rtf#" among them), unfinished ".part" downloads, named pipes, sockets and devices,
// and names that are not valid UTF-8 (no archive, disc or other system could name them).

#include <QList>
#include <QString>
#include <QStringList>

namespace tavistra {

struct LeftOut {
    QString path;   // relative to the listed root
    QString reason; // "a link", "a hidden file", ...
};

struct TreeListing {
    QStringList folders; // relative paths, each before what it holds
    QStringList files;   // relative paths: each folder's sub-folders first, then its files, by name
    QList<LeftOut> leftOut;
};

// The tree below `root`. A root that does not exist gives an empty listing; a root that is a link or
// not a folder gives an empty listing with the root itself left out (its path is ".").
TreeListing listUserTree(const QString& root);

// Why an entry of this name and type is left out, or an empty text when it is taken. `mode` is the
// st_mode of lstat.
QString leftOutReason(const QByteArray& name, unsigned mode);

// "2 files were left out: a (a link), b (a hidden file)"; ten named, the rest counted. Empty for none.
QString leftOutMessage(const QList<LeftOut>& leftOut);

} // namespace tavistra
