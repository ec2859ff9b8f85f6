/*
 * Passes the staged report to burning programs that run on their own, and settles which way of
 * burning a stored preference means. The start functions take a program path looked up beforehand,
 * where an empty one means that nothing was found and leads to an error message instead of a
 * start. Programs are started detached.
 */
#include "output/burnmethod.h"

#include "support/desktop.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavistra {

namespace {

// The staging folder's entries, so that the disc's root holds them rather than the folder itself.
QStringList dataProject(const QString& stagingFolder) {
    // Sub-folders are passed as single entries, not walked through. Without QDir::Hidden, hidden
    // entries would be missing from the disc.
    QStringList arguments{QStringLiteral("--data")};
    const QDir staging(stagingFolder);
    for (const QString& name :
         staging.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        arguments << staging.filePath(name);
    return arguments;
}

} // namespace

int effectiveBurnerChoice(int stored) {
    return stored == kBurnerNotChosen ? kBuiltInBurning : stored;
}

// The order of the candidates decides when several are installed.
QString findDiscBurningProgram(const QStringList& candidates) {
    for (const QString& name : candidates) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

void startCdDvdBurner(Desktop& desktop, Prompter& prompter, const QString& program) {
    if (program.isEmpty()) {
        prompter.error(kCdDvdBurnerCaption, kBurnerNotFound);
        return;
    }
    desktop.startDetached(program, {});
}

void startOutsideBurner(int choice, const QString& stagingFolder, const QString& burnAppPath,
                        Desktop& desktop, Prompter& prompter, const QString& program) {
    if (choice == kBurningProgram) {
        if (program.isEmpty())
            prompter.error(kCdDvdBurnerCaption, kBurnerNotFound);
        else
            desktop.startDetached(program, dataProject(stagingFolder));
    } else if (choice == kThirdPartyUtility) {
        // The folder opens in either case; a path that is empty, missing or names a folder just
        // starts no program, without a message.
        desktop.openFolder(stagingFolder);
        if (!burnAppPath.isEmpty() && QFileInfo(burnAppPath).isFile())
            desktop.startDetached(burnAppPath, {});
    }
}

} // namespace tavistra
