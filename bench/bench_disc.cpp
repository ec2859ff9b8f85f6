// Preparing the report files of a large report (without the pause that lets a person follow the
// copy) beside `cp -r` of the same report output folder, in one run.
#include "output/discstaging.h"
#include "output/htmlreport.h"
#include "output/rtfreport.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "synthetic/syntheticreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct NoProgress : tavistra::StagingProgress {
    void started(qint64) override {}
    bool copying(const QString&, const QString&) override { return true; }
};

// The large synthetic report with both finished reports generated once.
struct FinishedLargeReport {
    QTemporaryDir dir;
    QString reportFolder;
    QString output;

    FinishedLargeReport() {
        reportFolder = dir.filePath(QStringLiteral("Reports/RPT000001"));
        tavistra::bench::makeSyntheticReport(reportFolder);
        tavistra::ReportDocuments documents;
        documents.loadFolder(reportFolder);
        const tavistra::TzvConfig preferences = tavistra::TzvConfig::master();
        const QString documentsFolder = dir.filePath(QStringLiteral("Documents"));
        QDir().mkpath(documentsFolder);
        const tavistra::ReportSources sources{
            documents, preferences, reportFolder,
            QCoreApplication::applicationDirPath() + QStringLiteral("/Images"), documentsFolder};
        tavistra::HtmlReportGenerator(sources).run({});
        tavistra::RtfReportGenerator(sources).run({});
        output = QDir(reportFolder).filePath(QStringLiteral("Report"));
    }
    QString staging(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

FinishedLargeReport& largeReport() {
    static FinishedLargeReport report;
    return report;
}

// The whole preparation (counting, the copy, the disc files) into an empty staging folder, as cp -r
// below copies into a folder that is not there yet. Emptying the previous run is not timed for either.
void PrepareReportFiles(benchmark::State& state) {
    const FinishedLargeReport& report = largeReport();
    tavistra::DiscStaging staging(report.output, report.staging("Temp"), {});
    NoProgress progress;
    qint64 files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tavistra::emptyStagingFolder(report.staging("Temp"), {});
        state.ResumeTiming();
        const tavistra::StagingResult result = staging.prepare(progress);
        if (!result.failedFiles.isEmpty())
            state.SkipWithError("files could not be copied");
        files = QDir(report.staging("Temp/Report/images")).count();
    }
    state.counters["images"] = double(files);
}
BENCHMARK(PrepareReportFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same tree copied by cp -r into a folder that does not exist yet.
void CopyWithCp(benchmark::State& state) {
    const FinishedLargeReport& report = largeReport();
    const QString target = report.staging("cp/Report");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(report.staging("cp")).removeRecursively();
        QDir().mkpath(report.staging("cp"));
        state.ResumeTiming();
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), report.output, target});
        if (!cp.waitForFinished(-1) || cp.exitCode() != 0)
            state.SkipWithError("cp -r failed");
    }
}
BENCHMARK(CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
