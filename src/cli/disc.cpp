/*
 * Turns a finished report into an ISO image, a ZIP archive or a plain folder copy. The report is
 * first staged in a temporary folder, and whichever medium was chosen is then made from that
 * folder. Progress is shown on one terminal line that both the staging and the image writer
 * update. Failures before or during writing leave as exceptions, while files that fail in staging
 * only change the exit status.
 */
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

const QCommandLineOption kIso(QStringLiteral("iso"), QStringLiteral("write an ISO image"),
                              QStringLiteral("FILE"));
const QCommandLineOption kZip(QStringLiteral("zip"), QStringLiteral("write a ZIP archive"),
                              QStringLiteral("FILE"));
const QCommandLineOption kFolder(QStringLiteral("folder"), QStringLiteral("copy into a folder (a stick)"),
                                 QStringLiteral("DIR"));

// One line that is rewritten as the work goes on, on a terminal only.
class ProgressLine : public StagingProgress {
public:
    explicit ProgressLine(QTextStream& out) : m_out(out), m_terminal(isatty(STDOUT_FILENO)) {}
    void started(qint64 files) override { m_total = files; }
    // The count goes up even when nothing is shown, so the first of 12 files reads "Copying 1/12".
    // The file name is filled in last, so a name containing "%1" is not taken for a placeholder.
    bool copying(const QString& fileName, const QString&) override {
        show(QStringLiteral("Copying %1/%2: %3").arg(++m_done).arg(m_total).arg(fileName));
        return true;
    }
    void show(const QString& text) {
        if (!m_terminal)
            return;
        // The carriage return and erase sequence clear the old text, so a shorter line leaves no
        // remains of a longer one. Without a newline, the text needs the explicit flush to appear
        // at once.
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

// Blocks until the writer finishes; the callback may hold `line` by reference because the caller's
// object outlives the writer.
void writeImage(const QString& staging, const QString& imagePath, ProgressLine& line) {
    DiscWriter writer;
    QObject::connect(&writer, &DiscWriter::progress, [&line](int percent) {
        line.show(QStringLiteral("Writing the disc image: %1%").arg(percent));
    });
    writer.writeImage(staging, imagePath);
    if (!writer.waitForFinished())
        throw Error(writer.errorMessage());
}

// The medium the command line names: its option.
const QCommandLineOption& medium(const QCommandLineParser& parser) {
    return parser.isSet(kIso) ? kIso : parser.isSet(kZip) ? kZip : kFolder;
}

} // namespace

Disc::Disc()
    : Subcommand(
          QStringLiteral("disc"), QStringLiteral("the finished report for a disc, an archive or a stick"),
          {{{QStringLiteral("REPORT_NO"), QStringLiteral("the number of a report in your data folders")}},
           {{{kIso, kZip, kFolder}, true}}}) {}

int Disc::run(const QCommandLineParser& parser, Io& io) const {
    // An empty name must stop here: QDir would take it for the current directory.
    if (parser.value(medium(parser)).isEmpty())
        return refuse(QStringLiteral("--%1 needs a name.").arg(medium(parser).names().constFirst()), io);
    const QString destination = QDir(parser.value(medium(parser))).absolutePath();
    const DataFolders folders = DataFolders::standard();
    const QString reportFolder = existingReportFolder(folders, parser.positionalArguments().constFirst());
    if (finishedReportFile(reportFolder).isEmpty())
        throw Error(QStringLiteral("Cannot file report.  "));

    // Removed with its contents when run() returns or throws, so the medium must be complete
    // before then.
    QTemporaryDir staging;
    if (!staging.isValid())
        throw Error(QStringLiteral("Cannot create report directory: ") + staging.errorString());
    ProgressLine line(io.out);
    const StagingResult staged =
        DiscStaging(OutputFolder(reportFolder).path(), staging.path(), folders.all()).prepare(line);
    if (parser.isSet(kIso))
        writeImage(staging.path(), destination, line);
    else if (parser.isSet(kZip))
        writeReportArchive(staging.path(), destination);
    else
        copyStagedReport(staging.path(), destination, folders.all() << reportFolder);
    line.end();
    io.out << destination << "\n";
    if (const QString notice = staged.notice(); !notice.isEmpty())
        io.err << notice << "\n";
    // A status of 1 here still means the medium was written and its path printed.
    return staged.failedFiles.isEmpty() ? 0 : 1;
}

} // namespace tavistra::cli
