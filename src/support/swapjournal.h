#pragma once

// Replaces folders or files by complete copies made beside them, in a way a kill at any moment cannot
// break. While the copy is made, the journal file records what to remove should the run be cut short;
// once the copy is whole, it records the moves: each target goes aside, the copy takes its place, and
// only then is what went aside disposed of. A run cut short is finished at the next start by resume():
// a copy still being made is removed (the targets are untouched), a swap under way is completed.
// The journal is written whole or not at all (QSaveFile), so it always says one of the two.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

namespace tavistra {

class Desktop;

class SwapJournal {
public:
    struct Move {
        QString target;   // what is replaced
        QString incoming; // the complete copy that takes its place
        QString aside;    // where the target goes first; empty for a file replaced in one rename
    };
    enum class Disposal { Trash, Delete };

    // `journalFile`: the journal's path (its lock is the same name with ".lock"). Takes the lock, which
    // a second run or another process's resume() waits for; throws Error when another process holds it.
    explicit SwapJournal(QString journalFile);
    ~SwapJournal();
    SwapJournal(const SwapJournal&) = delete;
    SwapJournal& operator=(const SwapJournal&) = delete;

    // The copy is being made into `discard` (folders or files): removed if the run is cut short.
    void beginCopy(const QStringList& discard);
    // The copy is complete: moves each target aside and each incoming copy into its place, then disposes
    // of the asides (Trash: to the desktop's trash) and removes `discard` and the journal. Throws Error
    // when a rename fails (the journal then stays, and resume() finishes the swap). When the trash
    // refuses the asides, the swap is undone and false is returned.
    bool swap(const QList<Move>& moves, Disposal disposal, const QStringList& discard, Desktop& desktop);
    // The copy was abandoned: removes `discard` and the journal.
    void abandon(const QStringList& discard);

    // Finishes what a run cut short left, if the journal file exists: a copy under way is removed, a swap
    // under way is completed (or undone when the trash refuses what went aside). Another process's
    // journal still locked is left alone. Throws Error when a step fails.
    static void resume(const QString& journalFile, Desktop& desktop);

    // Called with a running step number before each change to the file system. A hook that throws leaves
    // the files as a kill at that moment would: tests stop a run at every step this way.
    using StepHook = std::function<void(int step)>;
    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    enum class LockWait { Refuse, Skip };
    SwapJournal(QString journalFile, LockWait wait);

    void step();
    void write(const QString& state, const QList<Move>& moves, Disposal disposal, const QStringList& discard);
    bool finish(const QList<Move>& moves, Disposal disposal, const QStringList& discard, Desktop& desktop);
    void undo(const QList<Move>& moves, const QStringList& discard, Desktop& desktop);
    void forward(const Move& move);
    void removeAll(const QStringList& paths);
    void removeJournal();

    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
    StepHook m_hook;
    int m_step = 0;
};

} // namespace tavistra
