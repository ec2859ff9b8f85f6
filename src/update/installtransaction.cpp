#include "update/installtransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace tavistra {

namespace {

constexpr int kHeaderLines = 2; // version number and date

bool isSafeAbsolute(const QString& path) {
    return QDir::isAbsolutePath(path) &&
           !QDir::fromNativeSeparators(path).split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// Where a write to `path` lands: its deepest existing folder with the links on the way resolved, then
// the rest of the path (clean: no "..", which isSafeAbsolute() refused).
QString resolvedPath(const QString& path) {
    QString rest;
    QFileInfo folder(QDir::cleanPath(QDir::fromNativeSeparators(path)));
    while (!folder.isRoot() && !QFileInfo(folder.absolutePath()).isDir()) {
        rest = QLatin1Char('/') + folder.fileName() + rest;
        folder.setFile(folder.absolutePath());
    }
    rest = QLatin1Char('/') + folder.fileName() + rest;
    const QString resolved = QFileInfo(folder.absolutePath()).canonicalFilePath();
    return resolved == QLatin1String("/") ? rest : resolved + rest;
}

bool resolvesInside(const QString& path, const QString& folder) {
    const QString base = QFileInfo(folder).canonicalFilePath();
    return !base.isEmpty() && resolvedPath(path).startsWith(base + QLatin1Char('/'));
}

// Replaces `to` by `from` in one step.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void removeStaged(const std::vector<InstallStep>& steps) {
    for (const InstallStep& step : steps)
        QFile::remove(stagedPath(step.target));
}

void copyBeside(const InstallStep& step) {
    const QString staged = stagedPath(step.target);
    QFile::remove(staged);
    if (!QDir().mkpath(QFileInfo(step.target).absolutePath()))
        throw InstallError{QStringLiteral("Cannot create the folder of %1.").arg(step.target)};
    QFile source(step.source);
    if (!source.copy(staged))
        throw InstallError{
            QStringLiteral("Cannot copy %1 to %2: %3").arg(step.source, staged, source.errorString())};
    // A replaced file passes its permissions on: the new program must stay executable.
    if (QFile::exists(step.target))
        QFile::setPermissions(staged, QFile::permissions(step.target));
}

// A file that did not exist before the update is marked, so that putting back removes it.
QString absentMarker(const QString& target) {
    return target + QStringLiteral(".tavistra-absent");
}

// Puts the file that was at `target` before the update back.
void putBack(const QString& target) {
    if (QFile::exists(replacedPath(target))) {
        renameOver(replacedPath(target), target);
    } else if (QFile::exists(absentMarker(target))) {
        QFile::remove(target);
    }
    QFile::remove(absentMarker(target));
}

// Moves the file at `target` aside (or marks that there was none) and the staged file into place.
bool swapIn(const QString& target) {
    QFile::remove(replacedPath(target));
    QFile::remove(absentMarker(target));
    const bool aside = QFile::exists(target) ? renameOver(target, replacedPath(target))
                                             : QFile(absentMarker(target)).open(QIODevice::WriteOnly);
    return aside && renameOver(stagedPath(target), target);
}

} // namespace

QString stagedPath(const QString& target) {
    return target + QStringLiteral(".tavistra-new");
}
QString replacedPath(const QString& target) {
    return target + QStringLiteral(".tavistra-old");
}

std::vector<InstallStep> installSteps(const QStringList& infoLines, const QString& programFolder) {
    const QStringList lines = infoLines.mid(kHeaderLines);
    std::vector<InstallStep> steps;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        if (lines[i] == QLatin1String("Completed"))
            break;
        if (i + 1 >= lines.size() || lines[i + 1] == QLatin1String("Completed"))
            throw InstallError{
                QStringLiteral("The installation information names no target for %1.").arg(lines[i])};
        const InstallStep step{lines[i], lines[i + 1]};
        if (!isSafeAbsolute(step.source) || !isSafeAbsolute(step.target))
            throw InstallError{QStringLiteral("The installation information names an unsafe path: %1 -> %2")
                                   .arg(step.source, step.target)};
        if (!resolvesInside(step.target, programFolder))
            throw InstallError{
                QStringLiteral(
                    "The installation information names a target outside the program folder %1: %2")
                    .arg(programFolder, step.target)};
        steps.push_back(step);
    }
    return steps;
}

void installFiles(const std::vector<InstallStep>& steps) {
    recoverInstall(steps, false); // what an earlier, interrupted run may have left
    try {
        for (const InstallStep& step : steps)
            copyBeside(step);
    } catch (const InstallError&) {
        removeStaged(steps);
        throw;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!swapIn(steps[i].target)) {
            for (size_t done = i + 1; done-- > 0;)
                putBack(steps[done].target);
            removeStaged(steps);
            throw InstallError{QStringLiteral("Cannot put %1 in place.").arg(steps[i].target)};
        }
    }
}

void finishInstall(const std::vector<InstallStep>& steps) {
    for (const InstallStep& step : steps) {
        QFile::remove(replacedPath(step.target));
        QFile::remove(absentMarker(step.target));
        QFile::remove(step.source);
    }
}

void recoverInstall(const std::vector<InstallStep>& steps, bool completed) {
    for (const InstallStep& step : steps) {
        if (!completed)
            putBack(step.target);
        QFile::remove(replacedPath(step.target));
        QFile::remove(absentMarker(step.target));
        QFile::remove(stagedPath(step.target));
    }
}

} // namespace tavistra
