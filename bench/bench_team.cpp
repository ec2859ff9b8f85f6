// A team's server, started for the benchmark as the team tests start theirs: the first push of the large
// synthetic report (joining an empty team sends all of it) beside psql's \copy loading the same bytes
// into a table of the same server, and a push after one narrative changed, which sends that file alone.
#include "postgresserver.h"
#include "store/datafolders.h"
#include "store/inspections.h"
#include "store/userdata.h"
#include "synthetic/syntheticreport.h"
#include "team/teamreports.h"
#include "team/teamsettings.h"
#include "team/teamsync.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tavistra;

const QString kReportNo = QStringLiteral("RPT000001");

// A data folder holding the large synthetic report, booked in its index.
struct BookedReport {
    QTemporaryDir home;
    DataFolders folders{home.path(), QCoreApplication::applicationDirPath()};
    UserData data{folders};

    BookedReport() {
        folders.prepare();
        bench::makeSyntheticReport(folders.reportFolder(kReportNo));
        TInspections index;
        index.add().ReportNo = kReportNo;
        index.saveToFile(folders.reportsFile());
        data.load();
    }
    QString reportFolder() const { return folders.reportFolder(kReportNo); }
};

// Every file of the report as psql's COPY text reads it: the path, a tab, the bytes as bytea's hex.
QString copyInputOf(const QString& reportFolder, const QString& into) {
    QFile out(into);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the COPY input");
    QDirIterator files(reportFolder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read a report file");
        out.write(QDir(reportFolder).relativeFilePath(path).toUtf8() + "\t\\\\x" + file.readAll().toHex() +
                  "\n");
    }
    return into;
}

// One narrative ticked in roofing.xml, as an edit and a save leave it.
void tickOneNarrative(const QString& reportFolder) {
    QFile file(QDir(reportFolder).filePath(QStringLiteral("roofing.xml")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read roofing.xml");
    QByteArray text = file.readAll();
    file.close();
    const qsizetype unticked = text.indexOf("chk=\"no\"");
    const qsizetype ticked = text.indexOf("chk=\"yes\"");
    if (unticked >= 0)
        text.replace(unticked, 8, "chk=\"yes\"");
    else
        text.replace(ticked, 9, "chk=\"no\"");
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write roofing.xml");
}

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void BM_TeamPushBesidePsqlCopy(benchmark::State& state) {
    if (!test::PostgresServer::available()) {
        state.SkipWithError("PostgreSQL's server programs are not installed");
        return;
    }
    static test::PostgresServer server;
    static BookedReport report;
    QTemporaryDir scratch;
    const QString copyInput =
        copyInputOf(report.reportFolder(), scratch.filePath(QStringLiteral("files.copy")));
    double pushMs = 0;
    double copyMs = 0;
    double changedMs = 0;
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString database = QStringLiteral("push%1").arg(++run);
        server.createDatabase(database);
        TeamSync::initialize(server.url(database));
        server.psql(QStringLiteral("CREATE TABLE files (path text, data bytea)"), database);
        QFile::remove(TeamSettings::path(report.folders));
        state.ResumeTiming();

        pushMs += millisecondsOf(
            [&] { TeamSync(report.data).join(server.url(database), QStringLiteral("Bench")); });
        copyMs += millisecondsOf([&] {
            server.psql(QStringLiteral("\\copy files (path, data) from '%1'").arg(copyInput), database);
        });

        state.PauseTiming();
        TeamReports(report.data).checkout(kReportNo, true);
        tickOneNarrative(report.reportFolder());
        state.ResumeTiming();
        QString sent;
        changedMs += millisecondsOf([&] { sent = TeamReports(report.data).checkin(kReportNo, true); });
        if (!sent.contains(QStringLiteral("(1 files sent)")))
            state.SkipWithError(
                ("a changed narrative sent more than its file: " + sent).toStdString().c_str());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["push_ms"] = pushMs / runs;
    state.counters["psql_copy_ms"] = copyMs / runs;
    state.counters["push_share_of_copy"] = pushMs / copyMs;
    state.counters["changed_push_ms"] = changedMs / runs;
    state.counters["changed_share_of_push"] = changedMs / pushMs;
}
BENCHMARK(BM_TeamPushBesidePsqlCopy)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
