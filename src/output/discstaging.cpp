/*
 * Builds the staging folder that later goes to a disc, a stick or an archive. A preparation
 * empties the folder, lists the source, recreates its folders, copies the files one at a time and
 * adds the autorun file and launchers last. A file that fails to copy is only noted in the result,
 * whereas a folder that cannot be made or a launcher that is missing ends the run with an Error.
 * Each emptying goes through the same guard against deleting the wrong folder.
 */
#include "output/discstaging.h"

#include "output/reportfiles.h"
#include "support/error.h"
#include "support/filecopy.h"
#include "support/fileops.h"
#include "support/pacer.h"
#include "support/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The launchers live in their own resource object of the core library; naming it here links it in.
static void initLauncherResources() {
    // The macro declares a function of the global namespace, so it has to be used outside
    // `tavistra`.
    Q_INIT_RESOURCE(launcher);
}

namespace tavistra {

namespace {

// Gives two spellings of one folder the same text, links resolved. A path that does not exist has
// no canonical form, so it falls back to the cleaned absolute path and can still be compared.
QString realPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

QByteArray launcherBytes(const QString& resource) {
    initLauncherResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeLauncher(const QString& resource, const QString& path) {
    const QByteArray bytes = launcherBytes(resource);
    // An empty launcher on a disc would start nothing and say nothing.
    if (bytes.isEmpty())
        throw Error(QStringLiteral("The report launcher is missing from this program: ") + resource);
    writeFileAtomically(path, bytes);
}

} // namespace

// The launcher's name is spelled out here, so a change of kWindowsLauncherName has to be made in
// these lines too.
QByteArray autorunInf() {
    return QByteArrayLiteral("[autorun]\r\n"
                             "open=report.exe\r\n"
                             "label=Tavistra Inspection Report\r\n"
                             "icon=report.exe,0\r\n"
                             "Shell\\Option1=Open Inspection Report\r\n"
                             "Shell\\Option1\\Command=report.exe\r\n");
}

void writeDiscFiles(const QString& stagingFolder) {
    const QDir staging(stagingFolder);
    writeFileAtomically(staging.filePath(kAutorunName), autorunInf());
    writeLauncher(kWindowsLauncherResource, staging.filePath(kWindowsLauncherName));
    const QString linuxLauncher = staging.filePath(kLinuxLauncherName);
    writeLauncher(kLinuxLauncherResource, linuxLauncher);
    // Adds the execute bits to those the file already has, which is why it comes after the file is
    // written.
    QFile::setPermissions(linuxLauncher, QFile::permissions(linuxLauncher) | QFile::ExeOwner |
                                             QFile::ExeGroup | QFile::ExeOther);
}

void forEachStagedEntry(
    const QString& stagingFolder,
    const std::function<void(const QString& path, bool folder, const QString& relativePath)>& visit) {
    // The listing is complete before the first visit, so entries that a visit creates are not
    // handed out.
    const TreeListing listing = listUserTree(stagingFolder);
    const QDir staging(stagingFolder);
    // Each folder's files follow it: the listing names the folders first, so the files are handed with
    // their own folder's entry already made.
    for (const QString& folder : listing.folders)
        visit(staging.filePath(folder), true, folder);
    for (const QString& file : listing.files)
        visit(staging.filePath(file), false, file);
}

void emptyStagingFolder(const QString& stagingFolder, const QStringList& protectedFolders) {
    // It throws, so no check below needs a return after it.
    const auto refuse = [&stagingFolder] {
        throw Error(QStringLiteral("Refusing to empty this folder as the disc staging folder: ") +
                    stagingFolder);
    };
    // Has to come first: realPath() would turn an empty text into the current working folder.
    if (stagingFolder.trimmed().isEmpty())
        refuse();
    const QString real = realPath(stagingFolder);
    if (QDir(real).isRoot() || real == realPath(QDir::homePath()))
        refuse();
    // Empty entries are skipped, as they too would resolve to the working folder and could match
    // by accident.
    for (const QString& folder : protectedFolders) {
        if (!folder.isEmpty() && real == realPath(folder))
            refuse();
    }
    emptyFolder(stagingFolder, true);
}

QString failedCopiesMessage(const QStringList& failedFiles) {
    const qsizetype count = failedFiles.size();
    // The file texts go in last, so that a "%2" within a file name is not taken for a place to
    // fill.
    return QStringLiteral("%1 %2 could not be copied: %3")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("file") : QStringLiteral("files"))
        .arg(failedFiles.join(QStringLiteral(", ")));
}

QString StagingResult::notice() const {
    QStringList sentences;
    if (!failedFiles.isEmpty())
        sentences << failedCopiesMessage(failedFiles) + QLatin1Char('.');
    if (!leftOut.isEmpty())
        sentences << leftOutMessage(leftOut) + QLatin1Char('.');
    return sentences.join(QLatin1Char('\n'));
}

// m_target is built from m_staging, so m_staging must stay declared before it in the class. The
// pacer is not owned and may be null.
DiscStaging::DiscStaging(const QString& outputFolder, const QString& stagingFolder,
                         const QStringList& protectedFolders, Pacer* pacer)
    : m_source(QDir::cleanPath(outputFolder)), m_staging(QDir::cleanPath(stagingFolder)),
      m_target(QDir(m_staging).filePath(kOutputFolderName)), m_protected(protectedFolders), m_pacer(pacer) {}

StagingResult DiscStaging::prepare(StagingProgress& progress) {
    emptyStagingFolder(m_staging, m_protected);
    // The staging folder need not exist beforehand; this creates it along with missing parents.
    if (!QDir().mkpath(m_staging))
        throw Error(QStringLiteral("Cannot create report directory: ") + m_staging);

    const TreeListing listing = listUserTree(m_source);
    progress.started(listing.files.size());
    StagingResult result;
    result.leftOut = listing.leftOut;
    try {
        // Without its folders the copy cannot be complete, so the half-made tree is removed before
        // the error goes on to the caller.
        mirrorFolders(listing.folders);
    } catch (const Error&) {
        emptyStagingFolder(m_staging, m_protected);
        throw;
    }
    for (const QString& file : listing.files) {
        if (!copyFile(file, progress, result))
            break;
    }
    // Files copied before the stop are thrown away, and no disc files are written.
    if (result.cancelled) {
        emptyStagingFolder(m_staging, m_protected);
        return result;
    }
    writeDiscFiles(m_staging);
    return result;
}

// Folders that hold no file are part of the report too.
void DiscStaging::mirrorFolders(const QStringList& folders) const {
    const QDir target(m_target);
    // The empty first name stands for the target folder itself, so it is made even when the source
    // has no sub-folders.
    for (const QString& folder : QStringList{QString()} + folders) {
        const QString made = QDir::cleanPath(target.filePath(folder));
        if (!QDir().mkpath(made))
            throw Error(QStringLiteral("Cannot create target report directory: ") + made);
    }
}

// Returns false when the copy is to stop. The file asked for when Cancel came is still copied.
bool DiscStaging::copyFile(const QString& relative, StagingProgress& progress, StagingResult& result) {
    const QString source = QDir(m_source).filePath(relative);
    const QString target = QDir(m_target).filePath(relative);
    // Announced before the copy, so that the window can paint the name of the file being worked
    // on. A Cancel taken in by processEvents() below shows up in the answer for the next file.
    const bool goOn = progress.copying(QFileInfo(relative).fileName(), target);
    if (m_pacer)
        m_pacer->processEvents();
    // An empty text means success; otherwise it is the reason, and the copying goes on with the
    // next file.
    if (const QString failure = copyFileWhole(source, target); !failure.isEmpty())
        result.failedFiles.append(relative + QStringLiteral(": ") + failure);
    result.cancelled = result.cancelled || !goOn;
    return goOn;
}

} // namespace tavistra
