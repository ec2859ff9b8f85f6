#pragma once

// Running a program of the system (pdftotext, dpkg-deb, soffice, ...) from a test, with bounded time.

#include <QList>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace tavistra::test {

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QString err;
};

inline bool hasTool(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs the program with `input` on its standard input.
inline ToolRun runTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                       const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    ToolRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// One picture drawn in a PDF, as `pdfimages -list` lists it.
struct PdfImage {
    int page = 0;
    QString type; // "image", or "smask" for the transparency of the one before
    int width = 0;
    int height = 0;
    int xPpi = 0; // pixels to the inch across, as shown on its page
};

inline QList<PdfImage> pdfImages(const QString& pdf) {
    const ToolRun run = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QList<PdfImage> images;
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) { // after the two heading lines
        const QStringList cells = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cells.size() > 11)
            images.append(
                {cells[0].toInt(), cells[2], cells[3].toInt(), cells[4].toInt(), cells[12].toInt()});
    }
    return images;
}

// The pictures shown on the pages of a PDF, as "page:WIDTHxHEIGHT": a picture a writer draws more
// than once on a page counts once, transparency masks not at all.
inline QSet<QString> pdfPictures(const QString& pdf) {
    QSet<QString> pictures;
    for (const PdfImage& image : pdfImages(pdf)) {
        if (image.type == QLatin1String("image"))
            pictures.insert(QStringLiteral("%1:%2x%3").arg(image.page).arg(image.width).arg(image.height));
    }
    return pictures;
}

} // namespace tavistra::test
