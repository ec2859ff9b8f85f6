#include "support/filecopy.h"

#include "support/descriptorio.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavistra {

namespace {

QString systemReason(int error) {
    if (error == ELOOP)
        return QStringLiteral("a link");
    return QString::fromLocal8Bit(std::strerror(error));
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

// Copies through a buffer, adding the bytes to the digest when there is one.
bool copyThroughBuffer(int in, int out, QCryptographicHash* digest) {
    static constexpr size_t kChunk = 256 * 1024;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), kChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (digest)
            digest->addData(QByteArrayView(buffer.constData(), got));
        if (!writeAll(out, buffer.constData(), static_cast<size_t>(got)))
            return false;
    }
}

// Without a digest the kernel copies the bytes itself where it can (reflinks where the file system
// has them); a file system without it gets the buffer.
bool copyContent(int in, int out, off_t size, QCryptographicHash* digest) {
    if (digest)
        return copyThroughBuffer(in, out, digest);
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
    return left == 0 || copyThroughBuffer(in, out, nullptr);
}

// Writes the source into `temporary`; returns the failure's reason or an empty text.
QString copyInto(const QByteArray& source, const QByteArray& temporary, QCryptographicHash* digest) {
    Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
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
    if (!copyContent(in.get(), out.get(), status.st_size, digest) ||
        ::fchmod(out.get(), status.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0 ||
        !out.close()) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    return {};
}

} // namespace

QString temporaryCopyName(const QString& target) {
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    return target.left(slash + 1) + QStringLiteral(".~") +
           QString::number(qHash(target.mid(slash + 1)), 16).left(12);
}

QString copyFileWhole(const QString& source, const QString& target, QCryptographicHash* digest) {
    const QByteArray temporary = QFile::encodeName(temporaryCopyName(target));
    const QString failure = copyInto(QFile::encodeName(source), temporary, digest);
    if (!failure.isEmpty())
        return failure;
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    return {};
}

} // namespace tavistra
