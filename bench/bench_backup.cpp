// Backup of a large data folder (a few hundred reports with pictures): the first backup side by side
// with `cp -a` of the same folder, the unchanged second pass side by side with `rsync -a`.
#include "support/nodesktop.h"
#include "synthetic/syntheticreport.h"
#include "tools/backuprestore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tavistra;

constexpr int kReports = 300;

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// The application folder with its five trees: kReports reports, each with its eleven files and ten
// photos (every report's files are separate copies, as in real use).
struct DataFolder {
    QTemporaryDir root;
    QString app() const { return root.filePath("Tavistra"); }
    DataFolder() {
        bench::SyntheticOptions options;
        options.narratives = 400;
        options.checked = 60;
        options.photos = 10;
        const QString first = root.filePath("first");
        bench::makeSyntheticReport(first, options);
        for (int n = 1; n <= kReports; ++n)
            copyTree(first, app() + QStringLiteral("/Reports/RPT%1").arg(n, 6, 10, QLatin1Char('0')));
        for (const char* tree : {"Data", "Documents", "Images", "Templates"})
            QDir().mkpath(app() + "/" + tree);
        copyTree(first, app() + "/Templates");
        QFile index(app() + "/Data/reports.dat");
        index.open(QIODevice::WriteOnly);
        index.write(QByteArray(1 << 20, 'x'));
    }
};

DataFolder& data() {
    static DataFolder folder;
    return folder;
}

void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
}

void BM_FirstBackup(benchmark::State& state) {
    NoDesktop desktop;
    const QString target = data().root.filePath("backup-first");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
        BackupRun backup(data().app(), target, false, desktop);
        const CopyOutcome outcome = backup.run({});
        benchmark::DoNotOptimize(outcome.copied);
        state.counters["files"] = static_cast<double>(outcome.copied);
    }
}
BENCHMARK(BM_FirstBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpA(benchmark::State& state) {
    const QString target = data().root.filePath("backup-cp");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
        run(QStringLiteral("cp"), {QStringLiteral("-a"), data().app(), target});
    }
}
BENCHMARK(BM_CpA)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedBackup(benchmark::State& state) {
    NoDesktop desktop;
    const QString target = data().root.filePath("backup-again");
    BackupRun(data().app(), target, false, desktop).run({});
    for (auto _ : state) {
        BackupRun backup(data().app(), target, true, desktop);
        const CopyOutcome outcome = backup.run({});
        if (outcome.copied != 0)
            state.SkipWithError("an unchanged pass copied files");
    }
}
BENCHMARK(BM_UnchangedBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RsyncA(benchmark::State& state) {
    const QString target = data().root.filePath("backup-rsync");
    const QStringList arguments{QStringLiteral("-a"), data().app() + QLatin1Char('/'), target};
    run(QStringLiteral("rsync"), arguments);
    for (auto _ : state)
        run(QStringLiteral("rsync"), arguments);
}
BENCHMARK(BM_RsyncA)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
