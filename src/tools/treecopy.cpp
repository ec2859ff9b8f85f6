#include "tools/treecopy.h"

#include "support/error.h"
#include "tools/filesprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavistra {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name beside the target that no report file has; long names are replaced to stay within the
// file system's limit.
QString temporaryNameFor(const QString& target) {
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    QString name = target.mid(slash + 1);
    if (name.size() > 200)
        name = QString::number(qHash(name), 16);
    return target.left(slash + 1) + QLatin1Char('.') + name + QStringLiteral(".~copy");
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now; false when the close reported a failed write.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Copies the content with copy_file_range (no trip through user space, reflinks where the file system
// has them); a file system without it gets a plain read and write loop.
bool copyContent(int in, int out, off_t size) {
    off_t left = size;
    while (left > 0) {
        const ssize_t done = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
        if (done < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break;
        if (done < 0)
            return false;
        if (done == 0)
            return true; // the file became shorter meanwhile
        left -= done;
    }
    if (left == 0)
        return true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out, buffer + written, static_cast<size_t>(got - written));
            if (put < 0)
                return false;
            written += put;
        }
    }
}

// Writes the source into `temporary`; returns the failure's reason or an empty text.
QString copyInto(const QByteArray& source, const QByteArray& temporary) {
    // Non-blocking, so that a named pipe in the tree cannot hold the run; it is refused below.
    Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0)
        return systemReason(errno);
    struct stat status {};
    if (::fstat(in.get(), &status) != 0)
        return systemReason(errno);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("not a regular file");
    Descriptor out(::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return systemReason(errno);
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    if (!copyContent(in.get(), out.get(), status.st_size) ||
        ::fchmod(out.get(), status.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    if (!out.close()) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    return {};
}

} // namespace

QString copyFileWhole(const QString& source, const QString& target, QString* staged) {
    const QString temporary = temporaryNameFor(target);
    const QByteArray temporaryPath = QFile::encodeName(temporary);
    const QString failure = copyInto(QFile::encodeName(source), temporaryPath);
    if (!failure.isEmpty())
        return failure;
    if (staged) {
        *staged = temporary;
        return {};
    }
    if (::rename(temporaryPath.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporaryPath.constData());
        return systemReason(error);
    }
    return {};
}

bool TreeCopy::sameFile(const QString& source, const QString& target) {
    struct stat from {
    }, to{};
    if (::stat(QFile::encodeName(source).constData(), &from) != 0 ||
        ::stat(QFile::encodeName(target).constData(), &to) != 0)
        return false;
    return from.st_size == to.st_size && from.st_mtim.tv_sec / 2 == to.st_mtim.tv_sec / 2;
}

TreeCopy::TreeCopy(bool skipSame, Placing placing, QString folderError)
    : m_skipSame(skipSame), m_placing(placing), m_folderError(std::move(folderError)) {}

TreeCopy::~TreeCopy() = default;

CopyOutcome TreeCopy::run(const QList<TreePair>& trees, const CopyProgress& progress) {
    // One walk lists the files of every tree; its length is the count the progress display needs,
    // so the trees are not walked a second time for the copy.
    QList<QStringList> files;
    CopyOutcome outcome;
    TFilesProcess walker;
    walker.setFileProcessCallback([&](TFilesProcess&, const QString& file, qint64, bool&) {
        files.last().append(file);
        ++outcome.total;
        if (progress.counting)
            progress.counting(outcome.total);
        return true;
    });
    for (const TreePair& tree : trees) {
        files.append(QStringList());
        walker.processFiles(tree.source, QStringLiteral("*.*"), true);
    }
    if (progress.counting)
        progress.counting(outcome.total);

    for (qsizetype i = 0; i < trees.size() && !outcome.cancelled; ++i) {
        if (!makeFolder(trees[i].target))
            throw Error(m_folderError + trees[i].target);
        copyTree(trees[i], files[i], outcome, progress);
    }
    return outcome;
}

void TreeCopy::copyTree(const TreePair& tree, const QStringList& files, CopyOutcome& outcome,
                        const CopyProgress& progress) {
    const QString sourcePrefix = tree.source + QLatin1Char('/');
    for (const QString& file : files) {
        const QString relative = file.startsWith(sourcePrefix) ? file.mid(sourcePrefix.size())
                                                               : QDir(tree.source).relativeFilePath(file);
        copyOne(file, tree.target + QLatin1Char('/') + relative, outcome, progress);
        if (progress.handled)
            progress.handled(outcome.copied + outcome.skipped + outcome.failures.size());
        if (progress.cancelRequested && progress.cancelRequested()) {
            outcome.cancelled = true;
            return;
        }
    }
}

void TreeCopy::copyOne(const QString& file, const QString& target, CopyOutcome& outcome,
                       const CopyProgress& progress) {
    const QString folder = target.left(target.lastIndexOf(QLatin1Char('/')));
    if (!makeFolder(folder)) {
        outcome.failures.append({file, m_folderError + folder});
        return;
    }
    if (m_skipSame && sameFile(file, target)) {
        ++outcome.skipped;
        return;
    }
    if (progress.copying)
        progress.copying(target);
    QString staged;
    const QString failure = copyFileWhole(file, target, m_placing == Placing::AtEnd ? &staged : nullptr);
    if (!failure.isEmpty()) {
        outcome.failures.append({file, failure});
        return;
    }
    if (!staged.isEmpty())
        m_staged.append({staged, target});
    ++outcome.copied;
}

bool TreeCopy::makeFolder(const QString& folder) {
    if (m_knownFolders.contains(folder))
        return true;
    const QFileInfo info(folder);
    if (!info.exists()) {
        const QString parent = info.path();
        if (parent != folder && !makeFolder(parent))
            return false;
        if (!QDir().mkdir(folder))
            return false;
        m_createdFolders.append(folder);
    } else if (!info.isDir()) {
        return false;
    }
    m_knownFolders.insert(folder);
    return true;
}

void TreeCopy::commit(CopyOutcome& outcome) {
    for (const Staged& staged : std::as_const(m_staged)) {
        if (::rename(QFile::encodeName(staged.temporary).constData(),
                     QFile::encodeName(staged.target).constData()) != 0) {
            outcome.failures.append({staged.target, systemReason(errno)});
            ::unlink(QFile::encodeName(staged.temporary).constData());
        }
    }
    m_staged.clear();
    m_createdFolders.clear();
}

void TreeCopy::rollback() {
    for (const Staged& staged : std::as_const(m_staged))
        QFile::remove(staged.temporary);
    m_staged.clear();
    for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder)
        QDir().rmdir(*folder);
    m_createdFolders.clear();
    m_knownFolders.clear();
}

} // namespace tavistra
