#include "output/reportwriter.h"

#include "support/error.h"

#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace tavistra
