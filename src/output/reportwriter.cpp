#include "output/reportwriter.h"

#include "support/error.h"

#include <QFile>

namespace tavistra {

void writeReportFile(const QString& path, const QStringList& lines, LineEncoder encode) {
    QByteArray data;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    data.reserve(size + size / 16);
    for (const QString& line : lines) {
        data += encode(line);
        data += "\r\n";
    }
    // Generated output, made again at will: written in place, which for the hundreds of pages of a large
    // report is many times faster than a temporary file synced and renamed for each.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() ||
        !file.flush())
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace tavistra
