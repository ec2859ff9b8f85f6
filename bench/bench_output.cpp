// Generating the finished report of a large report: the HTML pages, report.rtf and report.pdf, with
// every picture copied (the output folder is emptied before each run). The PDF is measured beside the
// HTML report in the same run: it lays out and draws every page and embeds every picture.
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "synthetic/syntheticreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct LargeReport {
    QTemporaryDir dir;
    QString reportFolder;
    QString imagesFolder;
    QString documentsFolder;
    tavistra::ReportDocuments documents;
    tavistra::TzvConfig preferences = tavistra::TzvConfig::master();

    LargeReport() {
        reportFolder = dir.filePath(QStringLiteral("Reports/RPT000001"));
        tavistra::bench::makeSyntheticReport(reportFolder);
        documents.loadFolder(reportFolder);
        // The image set as the program installs it beside the executable.
        imagesFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/Images");
        documentsFolder = dir.filePath(QStringLiteral("Documents"));
        QDir().mkpath(documentsFolder);
    }
    tavistra::ReportSources sources() const {
        return {documents, preferences, reportFolder, imagesFolder, documentsFolder};
    }
    void clearOutput() const {
        QDir(QDir(reportFolder).filePath(QStringLiteral("Report"))).removeRecursively();
    }
};

LargeReport& largeReport() {
    static LargeReport report;
    return report;
}

template <typename Generator> void generate(benchmark::State& state) {
    const LargeReport& report = largeReport();
    Generator generator(report.sources());
    for (auto _ : state) {
        state.PauseTiming();
        report.clearOutput();
        state.ResumeTiming();
        const tavistra::GenerationResult result = generator.run({});
        if (result.outcome != tavistra::GenerationResult::Outcome::Completed)
            state.SkipWithError(result.message.toStdString().c_str());
    }
}

void HtmlReport(benchmark::State& state) {
    generate<tavistra::HtmlReportGenerator>(state);
}
BENCHMARK(HtmlReport)->Unit(benchmark::kMillisecond);

void RtfReport(benchmark::State& state) {
    generate<tavistra::RtfReportGenerator>(state);
}
BENCHMARK(RtfReport)->Unit(benchmark::kMillisecond);

void PdfReport(benchmark::State& state) {
    generate<tavistra::PdfReportGenerator>(state);
}
BENCHMARK(PdfReport)->Unit(benchmark::kMillisecond);

} // namespace
