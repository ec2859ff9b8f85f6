#pragma once

// The report prepared for a disc, a stick or an archive: the report output folder copied into a
// staging folder as Report/, with autorun.inf and the launchers for Windows (report.exe) and Linux
// (report-linux) beside it. The Linux launcher is not called plainly "report": on a FAT stick, in a
// Joliet directory or in a ZIP opened on Windows it would clash with the folder Report/.

#include "support/usertree.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavistra {

class Pacer;

inline const QString kAutorunName = QStringLiteral("autorun.inf");
inline const QString kWindowsLauncherName = QStringLiteral("report.exe");
inline const QString kLinuxLauncherName = QStringLiteral("report-linux");
inline const QString kWindowsLauncherResource = QStringLiteral(":/launcher/report.exe");
inline const QString kLinuxLauncherResource = QStringLiteral(":/launcher/report-linux");

// The six lines of autorun.inf with CR LF line ends.
QByteArray autorunInf();

// Writes autorun.inf and both launchers into the staging folder, replacing earlier ones; the Linux
// launcher is made executable. Throws Error naming the file that could not be written.
void writeDiscFiles(const QString& stagingFolder);

// Hands every folder and regular file of a staged report (folders before what they hold) with its path
// relative to the staging folder. Links and special files are passed over: they could carry files from
// outside the report to the client.
void forEachStagedEntry(
    const QString& stagingFolder,
    const std::function<void(const QString& path, bool folder, const QString& relativePath)>& visit);

// Empties a staging folder, never following a link out of it. Throws Error, deleting nothing, when the
// folder is empty text, the root, the home folder or one of `protectedFolders` (the data folders).
void emptyStagingFolder(const QString& stagingFolder, const QStringList& protectedFolders);

// What the person sees of a preparation. copying() returns false once they have asked to stop.
class StagingProgress {
public:
    virtual ~StagingProgress() = default;
    virtual void started(qint64 files) = 0;
    virtual bool copying(const QString& fileName, const QString& targetPath) = 0;
};

struct StagingResult {
    bool cancelled = false;
    QStringList failedFiles; // "images/a.jpg: No space left on device", below the report output folder
    QList<LeftOut> leftOut;  // links, hidden, lock and unfinished files, special files, bad names

    // What the person is told after a preparation: the files that could not be copied and those left
    // out, one sentence each; empty when there is nothing to say.
    QString notice() const;
};

// "2 files could not be copied: a: reason, b: reason" (or "1 file ...").
QString failedCopiesMessage(const QStringList& failedFiles);

// Prepare Report Files: empties the staging folder, copies the report output folder into its Report/
// file by file, then writes the disc files. Only folders and regular files are copied; what is left out
// is named in the result. A cancelled preparation leaves the staging folder empty.
class DiscStaging {
public:
    // With a pacer the window showing the copy paints and takes Cancel after each file; the copy never
    // waits on purpose.
    DiscStaging(const QString& outputFolder, const QString& stagingFolder,
                const QStringList& protectedFolders, Pacer* pacer = nullptr);

    // Throws Error: "Cannot create report directory: «staging folder»", "Cannot create target report
    // directory: «folder»", a refused staging folder, or a disc file that could not be written.
    StagingResult prepare(StagingProgress& progress);

private:
    void mirrorFolders(const QStringList& folders) const;
    bool copyFile(const QString& relative, StagingProgress& progress, StagingResult& result);

    QString m_source;
    QString m_staging;
    QString m_target;
    QStringList m_protected;
    Pacer* m_pacer;
};

} // namespace tavistra
