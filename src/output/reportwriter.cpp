#include "output/reportwriter.h"

#include "support/error.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tavistra {

namespace {

[[noreturn]] void cannotCreate(const QString& path, int error) {
    throw Error(QStringLiteral("Cannot create file \"%1\". %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

// Runs of 7-bit characters are copied as they are; the characters between them go through the
// encoder, which encodes each character on its own, so a run of them comes out as they would one by one.
void appendReportLine(QByteArray& data, QStringView line, LineEncoder encode) {
    const qsizetype size = line.size();
    for (qsizetype at = 0; at < size;) {
        qsizetype end = at;
        while (end < size && line[end].unicode() < 0x80)
            ++end;
        if (end > at) {
            const qsizetype from = data.size();
            data.resize(from + (end - at));
            char* out = data.data() + from;
            for (qsizetype i = at; i < end; ++i)
                *out++ = static_cast<char>(line[i].unicode());
            at = end;
        }
        while (end < size && line[end].unicode() >= 0x80)
            ++end;
        if (end > at) {
            encode(data, line.sliced(at, end - at));
            at = end;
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
    // Generated output, made again at will: written in place, which for the hundreds of pages of a large
    // report is many times faster than a temporary file synced and renamed for each.
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            cannotCreate(path, errno);
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (fd < 0)
        cannotCreate(path, errno);
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (const QByteArrayView piece : pieces) {
        if (!piece.isEmpty())
            left.push_back({const_cast<char*>(piece.data()), static_cast<size_t>(piece.size())});
    }
    for (size_t first = 0; first < left.size();) {
        const int count = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
        const ssize_t written = ::writev(fd, left.data() + first, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            cannotCreate(path, error);
        }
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
    if (::close(fd) != 0)
        cannotCreate(path, errno);
}

} // namespace tavistra
