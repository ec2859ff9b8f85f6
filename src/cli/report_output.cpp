#include "cli/report_output.h"

#include "cli/report_check.h"
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/reportgenerator.h"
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
#include <exception>

namespace tavistra::cli {

namespace {

const Argument kReportNo{QStringLiteral("REPORT_NO"),
                         QStringLiteral("the number of a report in your data folders")};

template <typename Generator> std::unique_ptr<ReportGenerator> makeGenerator(const ReportSources& sources) {
    return std::make_unique<Generator>(sources);
}

// Of several damaged documents the first one's failure is reported, as when they are loaded in turn.
void loadDocuments(ReportDocuments& documents, const QString& folder) {
    for (const std::exception_ptr& failure : loadTwoAtATime(documents, folder)) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

// Whether marking the report would change the index; an index that cannot be read is left to the
// change itself, which reports it.
bool indexNeedsMarking(const QString& indexFile, const QString& reportNo) {
    TInspections stored;
    try {
        stored.loadFromFile(indexFile);
    } catch (const Error&) {
        return true;
    }
    const TInspections::TItem* item = stored.find(reportNo);
    return item && !item->Completed;
}

// What the program does when the generator window closes with OK; here general.xml is written at once,
// since no later save of the report follows. A report made again is marked already: its files are
// left as they are rather than written and synced to disk unchanged.
void markCompleted(ReportDocuments& documents, const DataFolders& folders, const QString& reportNo,
                   const QString& folder) {
    const XmlElement general = documents.general().documentElement();
    const QString completed = generalYesNo(true);
    if (general.childValue(QStringLiteral("Completed")) != completed) {
        general.setChildValue(QStringLiteral("Completed"), completed);
        documents.general().save(QDir(folder).filePath(ReportDocuments::fileName(ReportDocuments::kGeneral)));
    }
    if (!indexNeedsMarking(folders.reportsFile(), reportNo))
        return;
    TInspections index;
    changeIndexFile(index, folders.reportsFile(),
                    [&](TInspections& stored) { stored.markCompleted(reportNo); });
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

ReportOutput::ReportOutput(const QString& format, const QString& made, MakeGenerator makeGenerator)
    : Subcommand(QStringLiteral("report ") + format,
                 QStringLiteral("create %1 of a report and mark it completed").arg(made), {{kReportNo}, {}}),
      m_makeGenerator(makeGenerator) {}

int ReportOutput::run(const QCommandLineParser& parser, Io& io) const {
    const QString reportNo = parser.positionalArguments().constFirst();
    const DataFolders folders = DataFolders::standard();
    const QString folder = existingReportFolder(folders, reportNo);
    ReportDocuments documents;
    loadDocuments(documents, folder);
    TzvConfig preferences;
    preferences.loadAndComplete(folders.configFile());

    const ReportSources sources{documents, preferences, folder, folders.images(), folders.documents()};
    const std::unique_ptr<ReportGenerator> generator = m_makeGenerator(sources);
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

HtmlReport::HtmlReport()
    : ReportOutput(QStringLiteral("html"), QStringLiteral("the web pages"),
                   makeGenerator<HtmlReportGenerator>) {}

RtfReport::RtfReport()
    : ReportOutput(QStringLiteral("rtf"), QStringLiteral("report.rtf"), makeGenerator<RtfReportGenerator>) {}

PdfReport::PdfReport()
    : ReportOutput(QStringLiteral("pdf"), QStringLiteral("report.pdf"), makeGenerator<PdfReportGenerator>) {}

} // namespace tavistra::cli
