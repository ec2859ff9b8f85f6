// Runs the built tavistra-cli against a home folder of the test's own.
#include "clirunner.h"
#include "fakes.h"
#include "store/datafolders.h"
#include "store/datalock.h"
#include "store/inspections.h"
#include "store/mainvalues.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "store/reportsession.h"
#include "support/error.h"
#include "support/zvwinrestore.h"
#include "testpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tavistra;

namespace {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Every test gets its own fixture object and so its own home folder. Within one test the files in
// that home carry over from run to run, which is how a second booking comes to be number 2.
class CliTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so no test goes on without a home
    // or the folder of the program.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_FALSE(qEnvironmentVariable("TAVISTRA_BIN_DIR").isEmpty()) << "set TAVISTRA_BIN_DIR";
    }

    // Each call makes a new runner on the same home. LC_ALL outranks LANG and the other LC_
    // variables, which keeps the caller's locale out of the expected texts.
    CliResult run(const QStringList& arguments, const QByteArray& input = {}) {
        test::CliRunner runner(home.path());
        runner.setVariable("LC_ALL", "en_US.UTF-8");
        const test::CliRun run = runner.run(arguments, input);
        return {run.exitCode, run.outText(), run.errText()};
    }

    QString data(const QString& path) const { return home.filePath("share/Orlenwick/Tavistra/" + path); }

    QTemporaryDir home;
};

// The blanks around the time and the first name must be trimmed away, the late start makes the end
// time pass midnight, and C1 and Completed are accepted but must not reach the index.
const QByteArray kRecord = R"({"InspectDate": "3/14/26", "InspectTime": " 11:00 PM ", "FirstName1": "  Ann ",
    "LastName1": "Lee", "HomePhone": "555-0100", "InspectionAddr1": "12 Elm St", "InspectionCity": "Kingston",
    "FirstName2": "Bob", "C1": "spare", "Completed": true})";

} // namespace

TEST_F(CliTest, NewReportRefusesMissingFieldsInTheDialogsOrder) {
    // The empty first name is reported like the fields left out, while the address of one blank
    // draws no message.
    const CliResult result =
        run({"new-report"}, R"({"LastName1": "Lee", "FirstName1": "", "InspectionAddr1": " "})");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.split('\n', Qt::SkipEmptyParts),
              QStringList({"Inspection date cannot be an empty value (blank).",
                           "Inspection time cannot be an empty value (blank).",
                           "First name cannot be an empty value (blank).",
                           "Phone number cannot be an empty value (blank).",
                           "Site city cannot be an empty value (blank)."}));
    // A refused record must be turned down before the index is written, so the file does not even
    // exist yet.
    EXPECT_FALSE(QFileInfo::exists(data("Data/reports.dat")));

    const CliResult bad = run({"new-report"}, R"({"Nickname": "x"})");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err.trimmed(), "Unknown record field: Nickname");
    EXPECT_EQ(run({"new-report"}, "not json").exitCode, 1);
}

TEST_F(CliTest, NewReportBooksAndWritesTheWholeReport) {
    const CliResult first = run({"new-report"}, kRecord);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, "RPT000001\n");
    const QString folder = data("Reports/RPT000001");
    EXPECT_EQ(QDir(folder).entryList({"*.xml"}).size(), ReportDocuments::kCount);
    EXPECT_TRUE(QDir(folder).entryList({"*.~xml"}).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + "/Images/generichouse.bmp"));

    XmlDocument general;
    general.load(folder + "/general.xml");
    const GeneralInfo info(general);
    EXPECT_EQ(info.client(1).childValue("Firstname"), "Ann");
    EXPECT_EQ(info.site("StartTime"), "11:00 PM");
    // Two and a half hours after 11:00 PM wraps past midnight to 1:30 AM.
    EXPECT_EQ(info.site("EndTime"), "1:30 AM");
    XmlDocument plumbing;
    plumbing.load(folder + "/plumbing.xml");
    EXPECT_EQ(plumbing.documentElement().attribute("reportno"), "RPT000001");

    TInspections index;
    index.loadFromFile(data("Data/reports.dat"));
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(index.item(0).ReportNo, "RPT000001");
    EXPECT_EQ(index.item(0).FirstName1, "Ann");
    EXPECT_EQ(index.item(0).InspectTime, "11:00 PM");
    EXPECT_TRUE(index.item(0).C1.isEmpty());
    EXPECT_FALSE(index.item(0).Completed);

    // The same record again is a new booking, not a duplicate to refuse. LastReportNo then holds
    // the number last given out, 2, not the next one.
    EXPECT_EQ(run({"new-report"}, kRecord).out, "RPT000002\n");
    TzvConfig config;
    config.loadFromFile(data("Data/config.dat"));
    EXPECT_EQ(config.integer(u"LastReportNo"), 2);
}

TEST_F(CliTest, ListPrintsTheHomePageRows) {
    EXPECT_EQ(run({"list"}).err.trimmed(), "There are no inspections to display.");
    ASSERT_EQ(run({"new-report"}, kRecord).exitCode, 0);
    ASSERT_EQ(run({"new-report"}, kRecord).exitCode, 0);
    TInspections index;
    index.loadFromFile(data("Data/reports.dat"));
    // Edits the index on disk between two runs. The second report becomes completed, and its phone
    // gets a tab, which would add a column if it were printed as it is.
    index.item(1).Completed = true;
    index.item(1).MobilePhone = "a\tb";
    index.saveToFile(data("Data/reports.dat"));

    // Nine columns parted by tabs. The second client has no last name, so "Bob " keeps the blank
    // between the names, and the empty mobile phone still leaves its tab at the end.
    const QString first = "RPT000001\t3/14/26\t11:00 PM\t12 Elm St\tKingston\tAnn Lee\tBob \t555-0100\t\n";
    const QString second =
        "RPT000002\t3/14/26\t11:00 PM\t12 Elm St\tKingston\tAnn Lee\tBob \t555-0100\ta b\n";
    const struct {
        QStringList arguments;
        QString out;
    } cases[] = {
        {{}, first}, {{"--upcoming"}, first}, {{"--completed"}, second}, {{"--all"}, first + second}};
    for (const auto& c : cases) {
        const CliResult result = run(QStringList{"list"} + c.arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, c.out) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(run({"list", "--soon"}).exitCode, 2);
}

namespace {

// The program's side of a run: its own index, preferences and open report, as the program holds them.
struct ProgramSide {
    explicit ProgramSide(const QString& share) : folders(share, test::resourcesDir()) {
        folders.prepare();
        setupMainWindowValues(values);
        session.readLastReportNo();
    }
    // Books through the session itself, with no command line between. A text field missing from
    // the JSON becomes an empty string, and a key that is no text field, such as Completed, is
    // passed over.
    QString book(const QByteArray& json) {
        TInspections::TItem record;
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        for (const auto& field : TInspections::TItem::textFields())
            record.*field.member = object.value(field.name).toString().trimmed();
        session.bookNewReport(record);
        return session.reportNo();
    }

    DataFolders folders;
    ReportDocuments documents;
    TInspections index;
    TzvConfig config = TzvConfig::master();
    TzvWinRestore values;
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    // Members are built in the order they are declared and this one is made from those above it,
    // so it has to stay last.
    ReportSession session{documents, index, config, folders, values.AppValues, prompter, desktop};
};

} // namespace

TEST_F(CliTest, TheCommandLineAndTheRunningProgramNeverDropEachOthersBookings) {
    ProgramSide program(home.filePath("share"));
    EXPECT_EQ(program.book(kRecord), "RPT000001");
    const CliResult cli = run({"new-report"}, kRecord);
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_EQ(cli.out, "RPT000002\n");
    program.prompter.answer({PromptAnswer::No});
    // The session itself last booked number 1, so getting 3 shows that it takes account of the
    // booking made meanwhile by the command line.
    EXPECT_EQ(program.book(kRecord), "RPT000003");
    // The program saves and quits.
    program.session.exitSaveStep();
    program.session.storeLastReportNo();

    // The save on quitting must leave RPT000002 in the index, although the program did not book
    // it.
    const CliResult list = run({"list", "--all"});
    QStringList numbers;
    for (const QString& row : list.out.split('\n', Qt::SkipEmptyParts))
        numbers << row.section('\t', 0, 0);
    EXPECT_EQ(numbers, QStringList({"RPT000001", "RPT000002", "RPT000003"}));
    TzvConfig config;
    config.loadFromFile(data("Data/config.dat"));
    EXPECT_EQ(config.integer(u"LastReportNo"), 3);
}

TEST_F(CliTest, TheCommandLineWaitsWhileTheProgramChangesTheDataFiles) {
    ProgramSide program(home.filePath("share"));
    QLockFile held(QDir(program.folders.data()).filePath(DataLock::lockFileName()));
    ASSERT_TRUE(held.tryLock(0));
    static constexpr int kHeldMs = 1500;
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kHeldMs));
        held.unlock();
    });
    QElapsedTimer clock;
    clock.start();
    const CliResult cli = run({"new-report"}, kRecord);
    const qint64 waited = clock.elapsed();
    // Joined before the first ASSERT, which returns from the test on failure: destroying a thread
    // that is still joinable ends the whole process.
    release.join();
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_EQ(cli.out, "RPT000001\n");
    // The thread may begin its 1500 ms before the clock starts, so the measured wait can fall a
    // little short; 1400 is enough.
    EXPECT_GE(waited, kHeldMs - 100) << "the booking waited for the lock";

    // Within one process a lock held elsewhere is refused with a clear message.
    ASSERT_TRUE(held.tryLock(0));
    try {
        // A wait of 0 gives up at once. FAIL returns from the test instead of throwing, so the
        // catch below cannot swallow it.
        DataLock lock(program.folders.data(), 0);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("is in use by another Tavistra program"))
            << e.message().toStdString();
    }
}
