#pragma once

// Copies whole folder trees file by file, each file written whole or not at all, with progress, a way
// to stop and an account of every file that could not be copied or was left out. Only regular files
// and real folders are copied (see support/usertree.h): links are never followed.

#include "support/usertree.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace tavistra {

struct CopyFailure {
    QString path;   // the file (or folder) that could not be copied
    QString reason; // what the system said
};

struct CopiedFile {
    QString target; // where the copy is
    qint64 size = 0;
    QByteArray sha256; // of the bytes copied
};

struct CopyOutcome {
    qint64 total = 0; // files found in the source trees
    qint64 copied = 0;
    qint64 skipped = 0; // already up to date
    QList<CopyFailure> failures;
    QList<LeftOut> leftOut; // links, hidden and special files, with their full source path
    QList<CopiedFile> copiedFiles;
    bool cancelled = false;

    bool complete() const { return !cancelled && failures.isEmpty() && copied + skipped == total; }
};

// What the owner of a run is told and asked while it goes. Every member may be left empty.
struct CopyProgress {
    std::function<void(qint64 counted)> counting;       // files counted so far, before the first copy
    std::function<void(const QString& target)> copying; // a file is about to be copied there
    std::function<void(qint64 handled)> handled;        // after each file; windows let events run here
    std::function<bool()> cancelRequested;              // asked after each file
};

struct TreePair {
    QString source;
    QString target;
    // With skipSame, a file that this tree holds with the source's size and time is not copied.
    QString reference;
};

class TreeCopy {
public:
    // `skipSame`: files the same in the pair's reference tree are skipped. `folderError`: the start of
    // the message when a folder cannot be created ("Cannot create backup directory: ").
    TreeCopy(bool skipSame, QString folderError);

    // Lists the files of every source tree (the counting), then copies tree after tree, creating each
    // target root and every folder of the source (throws Error folderError + root when a root cannot be
    // made). A source tree that does not exist gives an empty target tree. Stops when a cancel is
    // requested.
    CopyOutcome run(const QList<TreePair>& trees, const CopyProgress& progress);

    // True when the two files count as the same: equal size and last-write time, compared in the packed
    // form with two-second steps that every file system can keep.
    static bool sameFile(const QString& source, const QString& target);

private:
    void copyTree(const TreePair& tree, const TreeListing& listing, CopyOutcome& outcome,
                  const CopyProgress& progress);
    void copyOne(const QString& file, const QString& target, const QString& reference, CopyOutcome& outcome,
                 const CopyProgress& progress);
    // Creates a folder and its missing parents; false when that fails.
    bool makeFolder(const QString& folder);

    bool m_skipSame;
    QString m_folderError;
    QSet<QString> m_knownFolders;
};

} // namespace tavistra
