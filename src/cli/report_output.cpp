#include "cli/report_output.h"

#include "cli/section_commands.h"
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"
#include "store/datafolders.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "store/reportnumber.h"
#include "store/sharedfiles.h"
#include "support/error.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <exception>
#include <future>
#include <memory>

namespace tavistra::cli {

namespace {

const QString kUsage =
    QStringLiteral("Usage: tavistra-cli report html REPORT_NO | report rtf REPORT_NO | report pdf REPORT_NO");

std::unique_ptr<ReportGenerator> makeGenerator(const QString& format, const ReportSources& sources) {
    if (format == QLatin1String("html"))
        return std::make_unique<HtmlReportGenerator>(sources);
    if (format == QLatin1String("rtf"))
        return std::make_unique<RtfReportGenerator>(sources);
    if (format == QLatin1String("pdf"))
        return std::make_unique<PdfReportGenerator>(sources);
    return nullptr;
}

// The eleven documents of the report, read two at a time: parsing a large report's sections is most of
// the time before the first page. Of several failures the first document's is reported, as when
// they are loaded in turn.
void loadInParallel(ReportDocuments& documents, const QString& folder) {
    const QDir dir(folder);
    std::array<std::exception_ptr, ReportDocuments::kCount> failures;
    const auto load = [&](int first) {
        for (int i = first; i < ReportDocuments::kCount; i += 2) {
            try {
                documents.document(i).load(dir.filePath(ReportDocuments::fileName(i)));
            } catch (...) {
                failures[static_cast<size_t>(i)] = std::current_exception();
                return;
            }
        }
    };
    std::future<void> odd = std::async(std::launch::async, load, 1);
    load(0);
    odd.get();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

// What the program does when the generator window closes with OK; here general.xml is written at once,
// since no later save of the report follows.
void markCompleted(ReportDocuments& documents, const DataFolders& folders, const QString& reportNo,
                   const QString& folder) {
    XmlDocument& general = documents.general();
    general.documentElement().setChildValue(QStringLiteral("Completed"), generalYesNo(true));
    general.save(QDir(folder).filePath(ReportDocuments::fileName(ReportDocuments::kGeneral)));
    TInspections index;
    changeIndexFile(index, folders.reportsFile(),
                    [&](TInspections& stored) { stored.markCompleted(reportNo); });
}

int runReport(const QStringList& arguments, Io& io) {
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("check"))
        return runReportCheck(arguments.mid(1), io);
    if (arguments.size() != 2 ||
        !QStringList{QStringLiteral("html"), QStringLiteral("rtf"), QStringLiteral("pdf")}.contains(
            arguments[0])) {
        io.err << kUsage << "\n";
        return 2;
    }
    const QString& reportNo = arguments[1];
    const DataFolders folders = DataFolders::standard();
    const QString folder = existingReportFolder(folders, reportNo);
    ReportDocuments documents;
    loadInParallel(documents, folder);
    TzvConfig preferences;
    preferences.loadAndComplete(folders.configFile());

    const ReportSources sources{documents, preferences, folder, folders.images(), folders.documents()};
    const std::unique_ptr<ReportGenerator> generator = makeGenerator(arguments[0], sources);
    QString shown;
    const GenerationResult result = generator->run([&](const ProgressStep& step) {
        if (step.text != shown) {
            shown = step.text;
            io.out << shown << "\n";
            io.out.flush();
        }
        return true;
    });
    if (result.outcome == GenerationResult::Outcome::Stopped)
        throw Error(result.message);
    markCompleted(documents, folders, reportNo, folder);
    io.out << generator->resultFile() << "\n";
    return 0;
}

} // namespace

QString existingReportFolder(const DataFolders& folders, const QString& reportNo) {
    if (reportNo.isEmpty() || reportNo == masterTemplatesReportNo())
        throw Error(kNoReportSelected);
    const QString folder = folders.reportFolder(reportNo);
    if (reportNo == QLatin1String(".") || reportNo == QLatin1String("..") ||
        reportNo.contains(QLatin1Char('/')) || !QFileInfo(folder).isDir())
        throw Error(QStringLiteral("Report directory could not be found."));
    return folder;
}

SubcommandEntry reportSubcommand() {
    return {
        QStringLiteral("report html|rtf|pdf REPORT_NO   create the finished report of a report\n"
                       "  report check REPORT   load the eleven documents, name the damaged ones, count the "
                       "findings"),
        runReport};
}

} // namespace tavistra::cli
