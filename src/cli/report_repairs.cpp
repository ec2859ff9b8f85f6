/*
 * Writes a report's repair list from the command line. The run checks the --csv name, resolves the
 * report's folder, loads its documents and the preferences, and hands all of them to
 * writeRepairList, whose result is printed. An empty --csv name is refused before anything is
 * loaded.
 */
#include "cli/report_repairs.h"

#include "cli/report_check.h"
#include "output/repairlist.h"
#include "output/reportgenerator.h"
#include "store/datafolders.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra::cli {

namespace {

const QCommandLineOption kCsv(QStringLiteral("csv"), QStringLiteral("also write the list as CSV to FILE"),
                              QStringLiteral("FILE"));

} // namespace

ReportRepairs::ReportRepairs()
    : Subcommand(
          QStringLiteral("report repairs"),
          QStringLiteral("write the repair list of a report: its findings by severity, as PDF and CSV"),
          {{kReportOrFolder}, {{{kCsv}}}}) {}

int ReportRepairs::run(const QCommandLineParser& parser, Io& io) const {
    if (parser.isSet(kCsv) && parser.value(kCsv).isEmpty())
        return refuse(QStringLiteral("--csv needs a name."), io);
    // Made absolute against the current directory: run in /home/a, "out.csv" becomes
    // "/home/a/out.csv". An empty path stands for "no CSV" and also drops the second output line.
    const QString csvPath = parser.isSet(kCsv) ? QDir(parser.value(kCsv)).absolutePath() : QString();
    const QString folder =
        QFileInfo(reportFolder(parser.positionalArguments().constFirst())).absoluteFilePath();
    ReportDocuments documents;
    // Of several damaged documents the first one's failure is reported, as when they are loaded in turn.
    for (const std::exception_ptr& failure : loadTwoAtATime(documents, folder)) {
        // A null exception_ptr means that document loaded; rethrowing a null one is not allowed,
        // hence the test.
        if (failure)
            std::rethrow_exception(failure);
    }
    const DataFolders folders = DataFolders::standard();
    TzvConfig preferences;
    preferences.loadAndComplete(folders.configFile());

    const ReportSources sources{documents, preferences, folder, folders.images(), folders.documents()};
    io.out << writeRepairList(sources, csvPath) << "\n";
    if (!csvPath.isEmpty())
        io.out << csvPath << "\n";
    return 0;
}

} // namespace tavistra::cli
