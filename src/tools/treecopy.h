#pragma once

// Copies whole folder trees file by file, each file written whole or not at all, with progress, a way
// to stop and an account of every file that could not be copied.

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace tavistra {

struct CopyFailure {
    QString path;   // the file (or folder) that could not be copied
    QString reason; // what the system said
};

struct CopyOutcome {
    qint64 total = 0; // files found in the source trees
    qint64 copied = 0;
    qint64 skipped = 0; // already up to date
    QList<CopyFailure> failures;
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
};

class TreeCopy {
public:
    // EachFile puts every file in place as soon as it is copied. AtEnd keeps the copies under temporary
    // names beside their targets until commit() puts them all in place, or rollback() removes them and
    // every folder the run created, leaving the targets exactly as they were.
    enum class Placing { EachFile, AtEnd };

    // `skipSame`: a target with the size and last-write time of its source is left alone.
    // `folderError`: the start of the message when a folder cannot be created ("Cannot create backup
    // directory: ").
    TreeCopy(bool skipSame, Placing placing, QString folderError);
    ~TreeCopy();

    // Lists the files of every source tree (the counting), then copies tree after tree, creating each target
    // root (throws Error folderError + root when that fails). A source tree that does not exist gives an
    // empty target tree. Stops at once when a cancel is requested.
    CopyOutcome run(const QList<TreePair>& trees, const CopyProgress& progress);

    // Placing::AtEnd: renames every staged copy onto its target. A rename that fails is counted as a
    // failure of the outcome.
    void commit(CopyOutcome& outcome);
    // Placing::AtEnd: removes every staged copy and every folder the run created.
    void rollback();

    // True when the two files count as the same: equal size and last-write time, compared in the packed
    // form with two-second steps that every file system can keep.
    static bool sameFile(const QString& source, const QString& target);

private:
    struct Staged {
        QString temporary;
        QString target;
    };

    void copyTree(const TreePair& tree, const QStringList& files, CopyOutcome& outcome,
                  const CopyProgress& progress);
    void copyOne(const QString& file, const QString& target, CopyOutcome& outcome,
                 const CopyProgress& progress);
    // Creates a folder and its missing parents below the run's targets; false when that fails.
    bool makeFolder(const QString& folder);

    bool m_skipSame;
    Placing m_placing;
    QString m_folderError;
    QSet<QString> m_knownFolders;
    QStringList m_createdFolders; // parents first
    QList<Staged> m_staged;
};

// Copies one file to a temporary name in the target's folder, keeping its permissions and
// modification time, then (unless `staged` receives the temporary name) renames it onto the target.
// Large files go through the kernel's copy path. Returns the reason of a failure, or an empty text;
// after a failure nothing of the copy is left.
QString copyFileWhole(const QString& source, const QString& target, QString* staged = nullptr);

} // namespace tavistra
