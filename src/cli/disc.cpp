#include "cli/disc.h"

#include "cli/report_output.h"
#include "output/discstaging.h"
#include "output/discwriter.h"
#include "output/finishedreport.h"
#include "output/reportarchive.h"
#include "output/reportfiles.h"
#include "output/stagedcopy.h"
#include "store/datafolders.h"
#include "support/error.h"

#include <QDir>
#include <QTemporaryDir>
#include <unistd.h>

namespace tavistra::cli {

namespace {

const QString kUsage =
    QStringLiteral("Usage: tavistra-cli disc REPORT_NO (--iso FILE | --zip FILE | --folder DIR)");

// One line that is rewritten as the work goes on, on a terminal only.
class ProgressLine : public StagingProgress {
public:
    explicit ProgressLine(QTextStream& out) : m_out(out), m_terminal(isatty(STDOUT_FILENO)) {}
    void started(qint64 files) override { m_total = files; }
    bool copying(const QString& fileName, const QString&) override {
        show(QStringLiteral("Copying %1/%2: %3").arg(++m_done).arg(m_total).arg(fileName));
        return true;
    }
    void show(const QString& text) {
        if (!m_terminal)
            return;
        m_out << "\r\033[K" << text;
        m_out.flush();
    }
    void end() {
        if (m_terminal)
            m_out << "\r\033[K";
    }

private:
    QTextStream& m_out;
    bool m_terminal;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

void writeImage(const QString& staging, const QString& imagePath, ProgressLine& line) {
    DiscWriter writer;
    QObject::connect(&writer, &DiscWriter::progress, [&line](int percent) {
        line.show(QStringLiteral("Writing the disc image: %1%").arg(percent));
    });
    writer.writeImage(staging, imagePath);
    if (!writer.waitForFinished())
        throw Error(writer.errorMessage());
}

int runDisc(const QStringList& arguments, Io& io) {
    static const QStringList kinds{QStringLiteral("--iso"), QStringLiteral("--zip"),
                                   QStringLiteral("--folder")};
    if (arguments.size() != 3 || !kinds.contains(arguments[1]) || arguments[2].isEmpty()) {
        io.err << kUsage << "\n";
        return 2;
    }
    const QString& kind = arguments[1];
    const QString destination = QDir(arguments[2]).absolutePath();
    const DataFolders folders = DataFolders::standard();
    const QString reportFolder = existingReportFolder(folders, arguments[0]);
    if (finishedReportFile(reportFolder).isEmpty())
        throw Error(QStringLiteral("Cannot file report.  "));

    QTemporaryDir staging;
    if (!staging.isValid())
        throw Error(QStringLiteral("Cannot create report directory: ") + staging.errorString());
    ProgressLine line(io.out);
    const StagingResult staged =
        DiscStaging(OutputFolder(reportFolder).path(), staging.path(), folders.all()).prepare(line);
    if (kind == QLatin1String("--iso"))
        writeImage(staging.path(), destination, line);
    else if (kind == QLatin1String("--zip"))
        writeReportArchive(staging.path(), destination);
    else
        copyStagedReport(staging.path(), destination, folders.all() << reportFolder);
    line.end();
    io.out << destination << "\n";
    if (const QString notice = staged.notice(); !notice.isEmpty())
        io.err << notice << "\n";
    return staged.failedFiles.isEmpty() ? 0 : 1;
}

} // namespace

SubcommandEntry discSubcommand() {
    return {
        QStringLiteral("disc REPORT_NO (--iso FILE | --zip FILE | --folder DIR)   the finished report for a "
                       "disc, an archive or a stick"),
        runDisc};
}

} // namespace tavistra::cli
