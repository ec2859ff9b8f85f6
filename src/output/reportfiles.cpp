#include "output/reportfiles.h"

#include "support/error.h"
#include "support/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace tavistra {

namespace {

void makeFolder(const QString& folder, const QString& failureMessage) {
    if (!QDir().mkpath(folder))
        throw Error(failureMessage);
}

// Copies a file straight into place; a file that cannot be copied is passed over. A large report copies
// hundreds of pictures, and QFile::copy's temporary file per copy costs several times the copy itself.
void copyFile(const QString& source, const QString& target, bool replace) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const auto options = replace ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
    fs::copy_file(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(), options,
                  ignored);
}

} // namespace

OutputFolder::OutputFolder(const QString& reportFolder)
    : m_reportFolder(reportFolder), m_path(QDir(reportFolder).filePath(kOutputFolderName)) {}

QString OutputFolder::imagesPath() const {
    return QDir(m_path).filePath(kOutputImagesName);
}

QString OutputFolder::documentsPath() const {
    return QDir(m_path).filePath(kOutputDocumentsName);
}

QString OutputFolder::filePath(const QString& name) const {
    return QDir(m_path).filePath(name);
}

void OutputFolder::prepareImages(const QString& imageSetFolder) const {
    const QString target = imagesPath();
    makeFolder(target, QStringLiteral("Could not create directory: ") + target);
    const QDir source(imageSetFolder);
    if (imageSetFolder.isEmpty() || !source.exists())
        throw Error(QStringLiteral("Images directory could not be found."));
    const QDir targetDir(target);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden | QDir::System))
        copyFile(source.filePath(name), targetDir.filePath(name), false);
}

QString OutputFolder::copyPicture(const QString& storedName, bool replace) const {
    const QString name = bareFileName(storedName);
    if (name.isEmpty())
        return name;
    const QString source = QDir(m_reportFolder).filePath(kReportImagesName + QLatin1Char('/') + name);
    const QString target = QDir(imagesPath()).filePath(name);
    copyFile(source, target, replace);
    return name;
}

QString OutputFolder::copyDocument(const QString& documentsFolder, const QString& storedName) const {
    if (documentsFolder.isEmpty() || !QFileInfo(documentsFolder).isDir())
        throw Error(QStringLiteral("Document directory could not be found."));
    const QString target = documentsPath();
    makeFolder(target,
               QStringLiteral("Could not create document directory: ") + target + QStringLiteral("  "));
    const QString name = bareFileName(storedName);
    const QString source = QDir(documentsFolder).filePath(name);
    if (name.isEmpty() || !QFileInfo(source).isFile())
        throw Error(QStringLiteral("Source file not found: ") + source + QStringLiteral("  "));
    copyFile(source, QDir(target).filePath(name), false);
    return name;
}

} // namespace tavistra
