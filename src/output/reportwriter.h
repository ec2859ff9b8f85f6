#pragma once

// Writing a generated text file (an HTML page, report.rtf) line by line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <sys/types.h>
#include <vector>

namespace tavistra {

// Appends a run of characters in the bytes of the file's character set. Runs of 7-bit characters are
// copied as they are without calling it: every character set of the output keeps them unchanged.
using LineEncoder = void (*)(QByteArray& out, QStringView text);

// The lines, each ending in CR LF, in the file's character set.
QByteArray encodeReportLines(const QStringList& lines, LineEncoder encode);
// One line so, appended.
void appendReportLine(QByteArray& data, QStringView line, LineEncoder encode);

// Replaces the file with these bytes in one write. An earlier file of the name is removed rather than
// truncated: the file system then treats the file as new and does not flush it at once, which
// for hundreds of pages regenerated over their earlier copies costs more than writing them. Throws
// Error with the reason when the file cannot be created or written.
void writeReportBytes(const QString& path, const QByteArray& data);
// The same with the bytes in pieces, written in order without being put together first.
void writeReportPieces(const QString& path, const std::vector<QByteArrayView>& pieces);

// A report file written as writeReportPieces writes it, in several writes: for a file written while its
// later pieces are still being made, or made in a buffer used again for each. Throws Error as
// writeReportPieces does.
class ReportFileWriter {
public:
    // Creates the file, or opens the earlier one to write over.
    explicit ReportFileWriter(const QString& path);
    ReportFileWriter(const ReportFileWriter&) = delete;
    ReportFileWriter& operator=(const ReportFileWriter&) = delete;
    ~ReportFileWriter();

    // Writes the next pieces, in order.
    void write(const std::vector<QByteArrayView>& pieces);
    // Cuts off what a longer earlier file leaves past the end and closes the file.
    void finish();

private:
    [[noreturn]] void fail(int error);

    QString m_path;
    int m_fd = -1;
    off_t m_earlierSize = 0;
    off_t m_written = 0;
};

} // namespace tavistra
