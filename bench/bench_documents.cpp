// Loading and saving the eleven documents of a large report.
#include "store/reportdocuments.h"
#include "synthetic/syntheticreport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times loading and saving a whole synthetic report folder, which the first call of largeReport()
// creates on disk and both benchmarks then share.
QTemporaryDir& largeReport() {
    static QTemporaryDir dir;
    static const bool made = (tavistra::bench::makeSyntheticReport(dir.path()), true);
    (void)made;
    return dir;
}

void LoadElevenDocuments(benchmark::State& state) {
    const QString folder = largeReport().path();
    for (auto _ : state) {
        tavistra::ReportDocuments docs;
        docs.loadFolder(folder);
        benchmark::DoNotOptimize(docs.general().isEmpty());
    }
}
BENCHMARK(LoadElevenDocuments)->Unit(benchmark::kMillisecond);

void SaveElevenDocuments(benchmark::State& state) {
    tavistra::ReportDocuments docs;
    docs.loadFolder(largeReport().path());
    // Saving to a folder of its own leaves the shared report as generated. It isn't emptied
    // between iterations, so only the first save starts from an empty folder.
    QTemporaryDir target;
    for (auto _ : state)
        docs.saveFolder(target.path());
}
BENCHMARK(SaveElevenDocuments)->Unit(benchmark::kMillisecond);

} // namespace
