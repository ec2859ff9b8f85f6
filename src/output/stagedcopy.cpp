#include "output/stagedcopy.h"

#include "output/discstaging.h"
#include "support/error.h"
#include "support/filecopy.h"
#include "support/fileops.h"
#include "support/nodesktop.h"
#include "support/swapjournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavistra {

namespace {

// The system's own folders: a report copied into them would mix with the system's files.
const QStringList kSystemFolders{"/bin",   "/boot", "/dev",  "/etc", "/lib", "/lib32",
                                 "/lib64", "/proc", "/sbin", "/sys", "/usr"};

// Copies every staged entry into `incoming`; returns the failures ("Report/a.jpg: reason").
QStringList copyInto(const QString& staging, const QString& incoming) {
    QStringList failed;
    const QDir to(incoming);
    forEachStagedEntry(staging, [&](const QString& path, bool folder, const QString& relative) {
        const QString destination = to.filePath(relative);
        if (folder) {
            if (!QDir().mkpath(destination))
                failed << relative + QStringLiteral(": cannot create the folder");
            return;
        }
        if (const QString failure = copyFileWhole(path, destination); !failure.isEmpty())
            failed << relative + QStringLiteral(": ") + failure;
    });
    return failed;
}

// Copies the staged report into a hidden folder of the target, and when it is whole moves each entry into
// place; returns the failures, after which the target is as it was.
QStringList copyIntoPlace(const QString& staging, const QString& target) {
    NoDesktop desktop; // what goes aside is deleted, never trashed: it is an older copy of a report
    const QString journalFile = target + QStringLiteral("/.tavistra-journal");
    const QString incoming = target + QStringLiteral("/.tavistra-copy");
    const QString aside = target + QStringLiteral("/.tavistra-old");
    SwapJournal::resume(journalFile, desktop);
    SwapJournal journal(journalFile);
    journal.beginCopy({incoming, aside});
    const QStringList failed = copyInto(staging, incoming);
    if (!failed.isEmpty()) {
        journal.abandon({incoming, aside});
        return failed;
    }
    QList<SwapJournal::Move> moves;
    const QDir from(incoming);
    for (const QString& name : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        moves.append({QDir(target).filePath(name), from.filePath(name), QDir(aside).filePath(name)});
    journal.swap(moves, SwapJournal::Disposal::Delete, {incoming, aside}, desktop);
    return {};
}

} // namespace

QString unsafeCopyTarget(const QString& stagingFolder, const QString& folder,
                         const QStringList& protectedFolders) {
    const QString target = resolvedPath(folder);
    const auto refusal = [&folder](const QString& why) {
        return QStringLiteral("Cannot copy the report into %1: %2").arg(folder, why);
    };
    if (folder.trimmed().isEmpty() || target == QLatin1String("/"))
        return refusal(QStringLiteral("it is the root of the file system."));
    if (target == resolvedPath(QDir::homePath()))
        return refusal(QStringLiteral("it is your home folder; choose a folder in it or a stick."));
    for (const QString& system : kSystemFolders) {
        if (isSameOrInside(target, system))
            return refusal(QStringLiteral("it is a folder of the system."));
    }
    if (isSameOrInside(target, stagingFolder))
        return refusal(QStringLiteral("it lies inside the prepared report files."));
    for (const QString& guarded : protectedFolders) {
        if (!guarded.isEmpty() && (isSameOrInside(target, guarded) || isSameOrInside(guarded, target)))
            return refusal(
                QStringLiteral("it holds the program's data or the report itself (%1).").arg(guarded));
    }
    return {};
}

void copyStagedReport(const QString& stagingFolder, const QString& folder,
                      const QStringList& protectedFolders) {
    if (const QString refusal = unsafeCopyTarget(stagingFolder, folder, protectedFolders); !refusal.isEmpty())
        throw Error(refusal);
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    const bool created = !QFileInfo::exists(target);
    if (!QDir().mkpath(target))
        throw Error(QStringLiteral("Cannot create report directory: ") + target);

    // The journal's lock goes with it: a folder made for the copy can then be removed again.
    QStringList failed = copyIntoPlace(QFileInfo(stagingFolder).absoluteFilePath(), target);
    if (failed.isEmpty())
        return;
    if (created)
        QDir().rmdir(target);
    throw Error(
        QStringLiteral("The report was not copied into %1. %2.").arg(target, failedCopiesMessage(failed)));
}

} // namespace tavistra
