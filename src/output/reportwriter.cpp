#include "output/reportwriter.h"

#include "support/error.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>

namespace tavistra {

namespace {

[[noreturn]] void cannotCreate(const QString& path, int error) {
    throw Error(QStringLiteral("Cannot create file \"%1\". %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// An earlier output file written over where it is, when it is a regular file of its own: its pages and
// blocks are reused, where replacing it would free them and take new ones, several times the cost for
// the hundreds of pages of a large report. A link, a file with other names or a special file is
// replaced instead (-1). `earlierSize` gets the file's size, for cutting off what the new text leaves.
int openToWriteOver(const char* name, off_t& earlierSize) {
    struct stat info {};
    if (::fstatat(AT_FDCWD, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_nlink != 1)
        return -1;
    earlierSize = info.st_size;
    // Should the name have changed to a link or a pipe since: not followed, and not waited on.
    return ::open(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The first character from `from` on that is not 7-bit, or the line's end; four characters at a time.
qsizetype firstNonAscii(QStringView line, qsizetype from) {
    const char16_t* const units = line.utf16();
    const qsizetype size = line.size();
    qsizetype at = from;
    for (; at + 4 <= size; at += 4) {
        std::uint64_t four;
        std::memcpy(&four, units + at, sizeof four);
        if (four & 0xFF80FF80FF80FF80ULL)
            break;
    }
    while (at < size && units[at] < 0x80)
        ++at;
    return at;
}

void appendAsciiRun(QByteArray& data, QStringView run) {
    const qsizetype from = data.size();
    data.resize(from + run.size());
    char* const out = data.data() + from;
    const char16_t* const in = run.utf16();
    for (qsizetype i = 0; i < run.size(); ++i)
        out[i] = static_cast<char>(in[i]);
}

} // namespace

// Runs of 7-bit characters are copied as they are; the characters between them go through the
// encoder, which encodes each character on its own, so a run of them comes out as they would one by one.
void appendReportLine(QByteArray& data, QStringView line, LineEncoder encode) {
    const qsizetype size = line.size();
    for (qsizetype at = 0; at < size;) {
        const qsizetype end = firstNonAscii(line, at);
        if (end > at) {
            appendAsciiRun(data, line.sliced(at, end - at));
            at = end;
        }
        qsizetype other = end;
        while (other < size && line[other].unicode() >= 0x80)
            ++other;
        if (other > at) {
            encode(data, line.sliced(at, other - at));
            at = other;
        }
    }
    data += "\r\n";
}

QByteArray encodeReportLines(const QStringList& lines, LineEncoder encode) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray data;
    data.reserve(size + size / 16);
    for (const QString& line : lines)
        appendReportLine(data, line, encode);
    return data;
}

void writeReportBytes(const QString& path, const QByteArray& data) {
    writeReportPieces(path, {QByteArrayView(data)});
}

void writeReportPieces(const QString& path, const std::vector<QByteArrayView>& pieces) {
    ReportFileWriter writer(path);
    writer.write(pieces);
    writer.finish();
}

ReportFileWriter::ReportFileWriter(const QString& path) : m_path(path) {
    // Generated output, made again at will: written in place, which for the hundreds of pages of a large
    // report is many times faster than a temporary file synced and renamed for each.
    const QByteArray name = QFile::encodeName(path);
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno == EEXIST) {
        m_fd = openToWriteOver(name.constData(), m_earlierSize);
        if (m_fd < 0) {
            m_earlierSize = 0;
            if (::unlink(name.constData()) != 0 && errno != ENOENT)
                cannotCreate(path, errno);
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        }
    }
    if (m_fd < 0)
        cannotCreate(path, errno);
}

ReportFileWriter::~ReportFileWriter() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void ReportFileWriter::write(const std::vector<QByteArrayView>& pieces) {
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (const QByteArrayView piece : pieces) {
        if (!piece.isEmpty())
            left.push_back({const_cast<char*>(piece.data()), static_cast<size_t>(piece.size())});
        m_written += piece.size();
    }
    for (size_t first = 0; first < left.size();) {
        const int count = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
        const ssize_t written = ::writev(m_fd, left.data() + first, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC);
        // Past the pieces written whole, into the one written in part.
        for (auto done = static_cast<size_t>(written); done > 0;) {
            const size_t step = std::min(done, left[first].iov_len);
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + step;
            left[first].iov_len -= step;
            done -= step;
            if (left[first].iov_len == 0)
                ++first;
        }
    }
}

void ReportFileWriter::finish() {
    if (m_earlierSize > m_written && ::ftruncate(m_fd, m_written) != 0)
        fail(errno);
    if (::close(std::exchange(m_fd, -1)) != 0)
        cannotCreate(m_path, errno);
}

void ReportFileWriter::fail(int error) {
    ::close(std::exchange(m_fd, -1));
    cannotCreate(m_path, error);
}

} // namespace tavistra
