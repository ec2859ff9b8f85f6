/*
 * Replaces files or folders with prepared copies so that an interrupted run can be completed
 * later. A run calls beginCopy, makes its copies, then calls swap, or abandon to give up. The
 * journal on disk holds the state: "copy" means the leftovers are to be deleted, "swap" means the
 * moves are to be carried through. resume reads it after an interruption and takes the matching
 * path. A lock file beside the journal keeps two processes from working on it at once.
 */
#include "support/swapjournal.h"

#include "support/desktop.h"
#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tavistra {

namespace {

const QString kCopy = QStringLiteral("copy");
const QString kSwap = QStringLiteral("swap");

// lstat does not follow links, so a link whose target is gone still counts as existing and is
// moved or removed like anything else.
bool exists(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A link to a folder is not a real folder here, so removeAll deletes the link and leaves the
// folder it points to alone.
bool isRealFolder(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

[[noreturn]] void failRename(const QString& from, const QString& to) {
    throw Error(QStringLiteral("Cannot move %1 to %2: %3")
                    .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

void makeParent(const QString& path) {
    const QString parent = QFileInfo(path).path();
    if (!QDir().mkpath(parent))
        throw Error(QStringLiteral("Cannot create the folder ") + parent);
}

// A rename cannot cross file systems, so incoming and aside must lie on the same one as the
// target.
void rename(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        failRename(from, to);
}

// Journal paths are kept relative to the journal's folder: a stick mounted elsewhere next time still
// finds its backup's copies.
class PathsRelativeTo {
public:
    explicit PathsRelativeTo(const QString& journalFile) : m_dir(QFileInfo(journalFile).absolutePath()) {}
    // With the journal in /media/a/backup, /media/a/docs is stored as "../docs"; read back from
    // /media/b/backup it becomes /media/b/docs.
    QString stored(const QString& path) const { return m_dir.relativeFilePath(path); }
    QString resolved(const QString& stored) const { return QDir::cleanPath(m_dir.filePath(stored)); }

    QJsonArray storedList(const QStringList& paths) const {
        QJsonArray list;
        for (const QString& path : paths)
            list.append(stored(path));
        return list;
    }
    QStringList resolvedList(const QJsonArray& list) const {
        QStringList paths;
        for (const QJsonValue& value : list)
            paths << resolved(value.toString());
        return paths;
    }

private:
    QDir m_dir;
};

} // namespace

SwapJournal::SwapJournal(QString journalFile) : SwapJournal(std::move(journalFile), LockWait::Refuse) {}

SwapJournal::SwapJournal(QString journalFile, LockWait wait)
    : m_file(QFileInfo(journalFile).absoluteFilePath()),
      m_lock(std::make_unique<QLockFile>(m_file + QStringLiteral(".lock"))) {
    // The lock file lies in this folder, so the folder has to exist before the lock is tried.
    QDir().mkpath(QFileInfo(m_file).path());
    if (m_lock->tryLock(0))
        return;
    // Under LockWait::Skip a null m_lock is how resume learns that the lock is held elsewhere.
    m_lock.reset();
    if (wait == LockWait::Refuse)
        throw Error(QStringLiteral("Another Tavistra program is copying into %1; try again when it has "
                                   "finished.")
                        .arg(QFileInfo(m_file).path()));
}

SwapJournal::~SwapJournal() = default;

// Called just before a change on disk, so the hook sees the number of the step about to happen.
void SwapJournal::step() {
    if (m_hook)
        m_hook(m_step);
    ++m_step;
}

void SwapJournal::write(const QString& state, const QList<Move>& moves, Disposal disposal,
                        const QStringList& discard) {
    const PathsRelativeTo paths(m_file);
    QJsonArray moveList;
    for (const Move& move : moves) {
        moveList.append(QJsonObject{
            {QStringLiteral("target"), paths.stored(move.target)},
            {QStringLiteral("incoming"), paths.stored(move.incoming)},
            {QStringLiteral("aside"), move.aside.isEmpty() ? QString() : paths.stored(move.aside)}});
    }
    const QJsonObject journal{{QStringLiteral("state"), state},
                              {QStringLiteral("disposal"), disposal == Disposal::Trash
                                                               ? QStringLiteral("trash")
                                                               : QStringLiteral("delete")},
                              {QStringLiteral("discard"), paths.storedList(discard)},
                              {QStringLiteral("moves"), moveList}};
    step();
    // The old journal stays whole until commit, so a crash here leaves either the old state or the
    // new one to resume from.
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(journal).toJson()) < 0 || !file.commit())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(m_file, file.errorString()));
}

void SwapJournal::beginCopy(const QStringList& discard) {
    removeAll(discard); // what an earlier run left is no part of this copy
    // Until swap writes its own state, a resume only deletes what discard lists.
    write(kCopy, {}, Disposal::Delete, discard);
}

void SwapJournal::abandon(const QStringList& discard) {
    removeAll(discard);
    removeJournal();
}

bool SwapJournal::swap(const QList<Move>& moves, Disposal disposal, const QStringList& discard,
                       Desktop& desktop) {
    // This must come before the journal is written: finish takes whatever lies at an aside path
    // for the old target and disposes of it.
    for (const Move& move : moves) {
        if (!move.aside.isEmpty() && exists(move.aside))
            throw Error(
                QStringLiteral("Cannot move %1 aside: %2 is in the way").arg(move.target, move.aside));
    }
    // From here on an interrupted run is completed by resume, no longer dropped.
    write(kSwap, moves, disposal, discard);
    if (finish(moves, disposal, discard, desktop))
        return true;
    undo(moves, discard, desktop);
    return false;
}

bool SwapJournal::finish(const QList<Move>& moves, Disposal disposal, const QStringList& discard,
                         Desktop& desktop) {
    // Every copy is in place before the first old item is disposed of. An aside already gone was
    // disposed of by an earlier run and is skipped.
    for (const Move& move : moves)
        forward(move);
    for (const Move& move : moves) {
        if (move.aside.isEmpty() || !exists(move.aside))
            continue;
        step();
        if (disposal == Disposal::Trash) {
            if (!desktop.moveToTrash(move.aside))
                return false;
        } else {
            removeAll({move.aside});
        }
    }
    removeAll(discard);
    // The journal goes last, since without it nothing could tell a later run what is left to do.
    removeJournal();
    return true;
}

// The trash refused what went aside: it comes back, and the copy goes where it came from, to be deleted.
void SwapJournal::undo(const QList<Move>& moves, const QStringList& discard, Desktop& desktop) {
    QList<Move> back;
    for (const Move& move : moves) {
        // The roles turn round: {target T, incoming N, aside O} becomes {T, O, N}, so forward
        // moves T to N and O to T, and finish then deletes N. Where O has already gone to the
        // trash, forward finds nothing to bring back and T keeps the new copy. Moves without an
        // aside stay as they are.
        if (!move.aside.isEmpty())
            back.append({move.target, move.aside, move.incoming});
    }
    // The way back is journaled as an ordinary swap, so resume can complete it too.
    write(kSwap, back, Disposal::Delete, discard);
    finish(back, Disposal::Delete, discard, desktop);
}

// Each step is checked against what is there, so that a move cut short anywhere is finished.
void SwapJournal::forward(const Move& move) {
    if (!exists(move.incoming))
        return; // in place already
    // After a stop between the two renames the target is missing and incoming still there, so this
    // part is skipped and only the second rename runs.
    if (!move.aside.isEmpty() && exists(move.target)) {
        step();
        makeParent(move.aside);
        step();
        rename(move.target, move.aside);
    }
    step();
    makeParent(move.target);
    step();
    rename(move.incoming, move.target);
}

void SwapJournal::removeAll(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!exists(path))
            continue;
        step();
        if (isRealFolder(path))
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

void SwapJournal::removeJournal() {
    step();
    QFile::remove(m_file);
}

void SwapJournal::resume(const QString& journalFile, Desktop& desktop) {
    if (!QFileInfo::exists(journalFile))
        return;
    // The lock is taken before the journal is read, so its content cannot belong to a run still in
    // progress.
    SwapJournal journal(journalFile, LockWait::Skip);
    if (!journal.m_lock)
        return; // its own process is still at work
    QFile file(journalFile);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(journalFile, file.errorString()));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const PathsRelativeTo paths(journalFile);
    const QStringList discard = paths.resolvedList(stored.value(QStringLiteral("discard")).toArray());
    const QString state = stored.value(QStringLiteral("state")).toString();
    // Content that does not parse as JSON gives an empty state and an empty discard list, so only
    // the journal itself is removed.
    if (state != kSwap) {
        journal.abandon(discard);
        return;
    }
    QList<Move> moves;
    for (const QJsonValue& value : stored.value(QStringLiteral("moves")).toArray()) {
        const QJsonObject move = value.toObject();
        // An empty aside has to stay empty, because resolving it would give the journal's own
        // folder.
        const QString aside = move.value(QStringLiteral("aside")).toString();
        moves.append({paths.resolved(move.value(QStringLiteral("target")).toString()),
                      paths.resolved(move.value(QStringLiteral("incoming")).toString()),
                      aside.isEmpty() ? QString() : paths.resolved(aside)});
    }
    const Disposal disposal = stored.value(QStringLiteral("disposal")).toString() == QLatin1String("trash")
                                  ? Disposal::Trash
                                  : Disposal::Delete;
    // The trash can refuse during a resume as well, and the answer is the same as in swap.
    if (!journal.finish(moves, disposal, discard, desktop))
        journal.undo(moves, discard, desktop);
}

} // namespace tavistra
