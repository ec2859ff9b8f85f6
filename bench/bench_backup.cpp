// Backup of a large data folder (a few hundred reports with pictures): the first backup side by side
// with `cp -a` of the same folder, the unchanged second pass side by side with `rsync -a`. Run with
// --benchmark_repetitions and read the medians of "ratio".
#include "support/nodesktop.h"
#include "synthetic/syntheticreport.h"
#include "tools/backuprestore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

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

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times our pass and the other program's pass one after the other in every iteration, in alternating
// order, so that both meet the same load of a shared machine and the same state of the page cache.
// The iteration time is ours; "ratio" is our total time over theirs.
void sideBySide(benchmark::State& state, const std::function<void()>& prepare,
                const std::function<void()>& ours, const std::function<void()>& theirs) {
    double oursTotal = 0;
    double theirsTotal = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        prepare();
        double oursTime = 0;
        double theirsTime = 0;
        if (oursFirst) {
            oursTime = secondsOf(ours);
            theirsTime = secondsOf(theirs);
        } else {
            theirsTime = secondsOf(theirs);
            oursTime = secondsOf(ours);
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(oursTime);
        oursTotal += oursTime;
        theirsTotal += theirsTime;
    }
    state.counters["peer_ms"] = benchmark::Counter(theirsTotal * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(oursTotal / theirsTotal);
}

// The first backup into an empty folder, side by side with `cp -a` of the same folder.
void BM_FirstBackupVsCpA(benchmark::State& state) {
    NoDesktop desktop;
    const QString ours = data().root.filePath("backup-first");
    const QString theirs = data().root.filePath("backup-cp");
    sideBySide(
        state,
        [&] {
            QDir(ours).removeRecursively();
            QDir(theirs).removeRecursively();
        },
        [&] {
            const CopyOutcome outcome = BackupRun(data().app(), ours, false, desktop).run({});
            if (!outcome.complete())
                state.SkipWithError("the backup did not complete");
        },
        [&] {
            run(QStringLiteral("cp"), {QStringLiteral("-a"), data().app(), theirs});
        });
}
BENCHMARK(BM_FirstBackupVsCpA)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

// A second pass over an unchanged backup, side by side with `rsync -a` over an unchanged copy.
void BM_UnchangedBackupVsRsyncA(benchmark::State& state) {
    NoDesktop desktop;
    const QString ours = data().root.filePath("backup-again");
    const QStringList rsync{QStringLiteral("-a"), data().app() + QLatin1Char('/'),
                            data().root.filePath("backup-rsync")};
    BackupRun(data().app(), ours, false, desktop).run({});
    run(QStringLiteral("rsync"), rsync);
    sideBySide(
        state, [] {},
        [&] {
            if (BackupRun(data().app(), ours, true, desktop).run({}).copied != 0)
                state.SkipWithError("an unchanged pass copied files");
        },
        [&] { run(QStringLiteral("rsync"), rsync); });
}
BENCHMARK(BM_UnchangedBackupVsRsyncA)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace
