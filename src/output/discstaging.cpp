#include "output/discstaging.h"

#include "output/reportfiles.h"
#include "support/error.h"
#include "support/fileops.h"
#include "support/pacer.h"
#include "support/savefile.h"
#include "tools/filesprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// The launchers live in their own resource object of the core library; naming it here links it in.
static void initLauncherResources() {
    Q_INIT_RESOURCE(launcher);
}

namespace tavistra {

namespace {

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
    QFile::setPermissions(linuxLauncher, QFile::permissions(linuxLauncher) | QFile::ExeOwner |
                                             QFile::ExeGroup | QFile::ExeOther);
}

void forEachStagedEntry(
    const QString& stagingFolder,
    const std::function<void(const QFileInfo& entry, const QString& relativePath)>& visit) {
    const QDir staging(stagingFolder);
    QDirIterator entries(stagingFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        if (!info.isSymLink())
            visit(info, staging.relativeFilePath(info.filePath()));
    }
}

void emptyStagingFolder(const QString& stagingFolder, const QStringList& protectedFolders) {
    const auto refuse = [&stagingFolder] {
        throw Error(QStringLiteral("Refusing to empty this folder as the disc staging folder: ") +
                    stagingFolder);
    };
    if (stagingFolder.trimmed().isEmpty())
        refuse();
    const QString real = realPath(stagingFolder);
    if (QDir(real).isRoot() || real == realPath(QDir::homePath()))
        refuse();
    for (const QString& folder : protectedFolders) {
        if (!folder.isEmpty() && real == realPath(folder))
            refuse();
    }
    emptyFolder(stagingFolder, true);
}

QString failedCopiesMessage(const QStringList& failedFiles) {
    const qsizetype count = failedFiles.size();
    return QStringLiteral("%1 %2 could not be copied: %3")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("file") : QStringLiteral("files"))
        .arg(failedFiles.join(QStringLiteral(", ")));
}

DiscStaging::DiscStaging(const QString& outputFolder, const QString& stagingFolder,
                         const QStringList& protectedFolders, Pacer* pacer)
    : m_source(QDir::cleanPath(outputFolder)), m_staging(QDir::cleanPath(stagingFolder)),
      m_target(QDir(m_staging).filePath(kOutputFolderName)), m_protected(protectedFolders), m_pacer(pacer) {}

StagingResult DiscStaging::prepare(StagingProgress& progress) {
    emptyStagingFolder(m_staging, m_protected);
    if (!QDir().mkpath(m_staging))
        throw Error(QStringLiteral("Cannot create report directory: ") + m_staging);

    TFilesProcess walk;
    progress.started(walk.countFiles(m_source, QStringLiteral("*.*"), true));
    mirrorFolders();

    StagingResult result;
    m_folderError.clear();
    m_lastFolder.clear();
    walk.setFileProcessCallback([&](TFilesProcess&, const QString& file, qint64, bool& abort) {
        abort = !copyFile(file, progress, result);
        return true;
    });
    walk.processFiles(m_source, QStringLiteral("*.*"), true);

    if (!m_folderError.isEmpty() || result.cancelled) {
        emptyStagingFolder(m_staging, m_protected);
        if (!m_folderError.isEmpty())
            throw Error(m_folderError);
        return result;
    }
    writeDiscFiles(m_staging);
    return result;
}

// Folders that hold no file are part of the report too.
void DiscStaging::mirrorFolders() const {
    QDirIterator folders(m_source, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        QDir().mkpath(QDir(m_target).filePath(QDir(m_source).relativeFilePath(folders.next())));
}

// Returns false when the walk is to stop. The file asked for when Cancel came is still copied.
bool DiscStaging::copyFile(const QString& file, StagingProgress& progress, StagingResult& result) {
    const QFileInfo source(file);
    const QString relativeFolder = QDir(m_source).relativeFilePath(source.path());
    const QString targetFolder = QDir::cleanPath(QDir(m_target).filePath(relativeFolder));
    if (targetFolder != m_lastFolder && !QDir().mkpath(targetFolder)) {
        m_folderError = QStringLiteral("Cannot create target report directory: ") + targetFolder;
        return false;
    }
    m_lastFolder = targetFolder;
    const QString target = QDir(targetFolder).filePath(source.fileName());
    const bool goOn = progress.copying(source.fileName(), target);
    if (m_pacer)
        m_pacer->processEvents();
    if (!copyFileWhole(file, target))
        result.failedFiles.append(QDir(m_source).relativeFilePath(file));
    result.cancelled = result.cancelled || !goOn;
    return goOn;
}

} // namespace tavistra
