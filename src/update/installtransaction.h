#pragma once

// Installing the files of an update all or nothing. Shared by the updater, which installs, and the
// program, which at its next start puts right what an interrupted installation left behind.
// Qt Core only: the updater links nothing else.

#include <QString>
#include <QStringList>
#include <vector>

namespace tavistra {

struct InstallStep {
    QString source; // the downloaded copy
    QString target; // where it goes
};

// The steps of an installation information file (the lines after version number and date, two per
// file). Throws InstallError when a line is missing, a path is not absolute or climbs with "..", or a
// target does not resolve (links followed) to a place inside `programFolder`: nothing else is the
// updater's to write, whatever the file says.
std::vector<InstallStep> installSteps(const QStringList& infoLines, const QString& programFolder);

struct InstallError {
    QString message;
};

// Names beside a target while it is replaced.
QString stagedPath(const QString& target);   // the new file, until it is renamed into place
QString replacedPath(const QString& target); // the old file, until the installation is complete

// Copies every source beside its target under a temporary name, then renames each into place, keeping
// the replaced files. On any failure every replaced file is put back and InstallError is thrown.
// After success the replaced files are still there: finishInstall() removes them once the
// installation has been recorded as complete.
void installFiles(const std::vector<InstallStep>& steps);

// Removes the replaced files and the downloaded copies of a completed installation.
void finishInstall(const std::vector<InstallStep>& steps);

// Puts right what an interrupted installation left: when it was not recorded as complete, every
// replaced file goes back to its place; either way nothing staged or replaced is left behind.
void recoverInstall(const std::vector<InstallStep>& steps, bool completed);

} // namespace tavistra
