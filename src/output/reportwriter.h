#pragma once

// Writing a generated text file (an HTML page, report.rtf) line by line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavistra {

// Turns one line into the bytes of the file's character set.
using LineEncoder = QByteArray (*)(QStringView line);

// Writes the lines, each ending in CR LF, replacing the file's content. Throws Error with the reason
// when the file cannot be created or written.
void writeReportFile(const QString& path, const QStringList& lines, LineEncoder encode);

} // namespace tavistra
