#include "output/reportfiles.h"

#include "support/descriptorio.h"
#include "support/error.h"
#include "support/fileops.h"
#include "support/picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavistra {

namespace {

void makeFolder(const QString& folder, const QString& failureMessage) {
    if (!QDir().mkpath(folder))
        throw Error(failureMessage);
}

// Closes a descriptor when it goes out of scope.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Both files hold the same picture when size and modification time agree: a copy made here carries
// its source's modification time.
bool sameFile(const struct stat& source, const struct stat& target) {
    return source.st_size == target.st_size && source.st_mtim.tv_sec == target.st_mtim.tv_sec &&
           source.st_mtim.tv_nsec == target.st_mtim.tv_nsec;
}

// Copies through the process where the kernel cannot copy between these files itself.
bool copyByReading(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!writeAll(to, buffer, static_cast<size_t>(got)))
            return false;
    }
}

// Copies the bytes with the kernel's own copy path; false when it fails part way.
bool copyBytes(int from, int to, off_t size) {
    bool started = false;
    while (size > 0) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(size), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && !started && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP))
            return copyByReading(from, to);
        if (copied <= 0)
            return false;
        started = true;
        size -= copied;
    }
    return true;
}

// Copies a file straight into place; a file that cannot be copied is passed over. A large report
// copies hundreds of pictures, and a temporary file per copy costs several times the copy itself.
// Without `replace` an existing file stays; with it an existing file is replaced unless it is already
// an identical copy. The copy gets the source's modification time, which marks it as identical.
void copyFile(const QString& source, const QString& target, bool replace) {
    const QByteArray targetName = QFile::encodeName(target);
    struct stat targetInfo {};
    // Without `replace` the exclusive create below tells whether the file is there.
    const bool exists = replace && ::stat(targetName.constData(), &targetInfo) == 0;
    // Non-blocking: a named pipe in the user's folders must not hold the report; it is refused below.
    const FileHandle from{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat sourceInfo {};
    if (from.fd < 0 || ::fstat(from.fd, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return;
    if (exists && sameFile(sourceInfo, targetInfo))
        return;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
    const FileHandle to{::open(targetName.constData(), flags, 0666)};
    if (to.fd < 0)
        return;
    if (!copyBytes(from.fd, to.fd, sourceInfo.st_size)) {
        ::unlink(targetName.constData()); // no half copy that would pass for the picture
        return;
    }
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::futimens(to.fd, times);
}

} // namespace

OutputFolder::OutputFolder(const QString& reportFolder)
    : m_reportFolder(reportFolder), m_reportImagesPath(QDir(reportFolder).filePath(kReportImagesName)),
      m_imagesPath(QDir(reportFolder).filePath(kOutputFolderName + QLatin1Char('/') + kOutputImagesName)),
      m_path(QDir(reportFolder).filePath(kOutputFolderName)) {}

QString OutputFolder::documentsPath() const {
    return QDir(m_path).filePath(kOutputDocumentsName);
}

QString OutputFolder::filePath(const QString& name) const {
    return m_path + QLatin1Char('/') + name;
}

void OutputFolder::prepareImages(const QString& imageSetFolder) const {
    for (const QString& file : imageSetFiles(imageSetFolder))
        copyImageSetFile(file);
}

QStringList OutputFolder::imageSetFiles(const QString& imageSetFolder) const {
    makeFolder(m_imagesPath, QStringLiteral("Could not create directory: ") + m_imagesPath);
    const QDir source(imageSetFolder);
    if (imageSetFolder.isEmpty() || !source.exists())
        throw Error(QStringLiteral("Images directory could not be found."));
    QStringList files;
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files << source.filePath(name);
    return files;
}

void OutputFolder::copyImageSetFile(const QString& sourcePath) const {
    copyFile(sourcePath, m_imagesPath + QLatin1Char('/') + QFileInfo(sourcePath).fileName(), false);
}

QString OutputFolder::copyPicture(const QString& storedName, bool replace) const {
    const QString name = bareFileName(storedName);
    if (name.isEmpty())
        return name;
    // A bare name: joined to the folders as it is.
    const QString source = m_reportImagesPath + QLatin1Char('/') + name;
    const QString target = m_imagesPath + QLatin1Char('/') + name;
    copyFile(source, target, replace);
    return name;
}

QString OutputFolder::displayCopyOf(const QString& storedName) const {
    return displayCopyPath(m_reportImagesPath, storedName).isEmpty() ? QString()
                                                                     : displayCopyName(storedName);
}

QByteArray OutputFolder::copyPictureAndRead(const QString& name) const {
    const QString target = m_imagesPath + QLatin1Char('/') + name;
    const FileHandle from{::open(QFile::encodeName(m_reportImagesPath + QLatin1Char('/') + name).constData(),
                                 O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat sourceInfo {};
    if (from.fd < 0 || ::fstat(from.fd, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return readWholeFile(target);
    const QByteArray targetName = QFile::encodeName(target);
    const FileHandle to{::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (to.fd < 0)
        return readWholeFile(target);
    QByteArray picture(static_cast<qsizetype>(sourceInfo.st_size), Qt::Uninitialized);
    if (!readExactly(from.fd, picture.data(), picture.size()) ||
        !writeAll(to.fd, picture.constData(), picture.size())) {
        ::unlink(targetName.constData()); // no half copy that would pass for the picture
        return {};
    }
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::futimens(to.fd, times);
    return picture;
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
