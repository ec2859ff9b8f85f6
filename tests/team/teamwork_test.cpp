// Two inspectors' data folders working through one team server, as each would from the command line:
// booking at the same moment, handing a report over, the lease that keeps a second writer out, work done
// while the server is away, texts that look like SQL, a broken lease, and a check-in cut short.
#include "store/contacts.h"
#include "store/preferences.h"
#include "teamfixture.h"
#include "testpaths.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <thread>

namespace tavistra::test {

namespace {

const QString kNarrative = QStringLiteral("Observations > Flashings > Loose flashing");

QStringList tick(const QString& report) {
    return {"section", "tick", report, "roofing", kNarrative, "--on"};
}

bool ticked(const DataFolder& folder, const QString& report) {
    return folder.ok({"section", "show", report, "roofing"})
        .contains(QLatin1String(R"({"name": "Loose flashing", "chk": true)"));
}

class TeamWorkTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        if (IsSkipped())
            return;
        anna.ok({"team", "init", url()});
        anna.ok({"team", "join", url(), "--inspector", "Anna"});
        bert.ok({"team", "join", url(), "--inspector", "Bert"});
    }

    QString count(const QString& table, const QString& where = QStringLiteral("true")) const {
        return sql(QStringLiteral("SELECT count(*) FROM tavistra.%1 WHERE %2").arg(table, where));
    }

    DataFolder anna;
    DataFolder bert;
};

TEST_F(TeamWorkTest, TwoFoldersBookAtOnceAndHandAReportOver) {
    // Two runs at a time in each folder, both folders at once.
    std::vector<QStringList> booked(4);
    std::vector<std::thread> runs;
    for (size_t run = 0; run < booked.size(); ++run)
        runs.emplace_back([&, run] {
            const DataFolder& folder = run < 2 ? anna : bert;
            for (int i = 0; i < 10; ++i)
                booked[run] << folder.book();
        });
    for (std::thread& run : runs)
        run.join();
    QSet<QString> numbers;
    for (const QStringList& some : booked)
        for (const QString& number : some) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^RPT\\d{6}$")).match(number).hasMatch())
                << number.toStdString();
            numbers.insert(number);
        }
    EXPECT_EQ(numbers.size(), 40);
    EXPECT_EQ(count("reports"), "40");
    EXPECT_EQ(count("leases", "holder = 'Anna'"), "20");

    // Bert lets one of his go; Anna takes it, ticks a finding and hands it back.
    const QString handed = booked[2].first();
    bert.ok({"team", "checkin", handed});
    EXPECT_TRUE(anna.ok({"team", "checkout", handed}).contains("checked out"));
    anna.ok(tick(handed));
    anna.ok({"team", "checkin", handed});
    EXPECT_EQ(count("leases", "reportno = '" + handed + "'"), "0");
    // Bert's files are older than Anna's work: keeping them would send them over it.
    const CliRun stale = bert.cli({"team", "checkout", handed, "--keep"});
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_TRUE(stale.errText().contains("newer version")) << stale.errText().toStdString();
    EXPECT_EQ(count("leases", "reportno = '" + handed + "'"), "0");
    bert.ok({"team", "sync"});
    EXPECT_TRUE(ticked(bert, handed));

    // While Anna holds a report, Bert may read it but neither change it nor take it.
    const QString held = booked[0].first();
    EXPECT_FALSE(ticked(bert, held));
    const QString photo = fixturesDir() + QStringLiteral("/pictures/plan.gif");
    for (const QStringList& attempt :
         {tick(held), QStringList{"photo", "add", held, "roofing", kNarrative, photo},
          QStringList{"team", "checkout", held}}) {
        const CliRun refused = bert.cli(attempt);
        EXPECT_EQ(refused.exitCode, 1) << attempt.join(' ').toStdString();
        EXPECT_TRUE(refused.errText().contains("Checked out by Anna since"))
            << refused.errText().toStdString();
    }
    EXPECT_FALSE(ticked(bert, held));
}

TEST_F(TeamWorkTest, WorkDoneWhileTheServerIsAwayReachesTheTeam) {
    const QString held = anna.book();
    server().stop();
    const CliRun offline = anna.cli({"new-report"}, bookingRecord());
    EXPECT_EQ(offline.exitCode, 0) << offline.errText().toStdString();
    EXPECT_TRUE(offline.errText().contains("Booked offline")) << offline.errText().toStdString();
    const QString second = anna.book();
    anna.ok(tick(held));
    // Bert never booked online: no numbers were set aside for him.
    const CliRun none = bert.cli({"new-report"}, bookingRecord());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.errText().contains("no report numbers are left")) << none.errText().toStdString();
    server().start();

    anna.ok({"team", "sync"});
    const QString first = offline.outText().trimmed();
    EXPECT_EQ(QSet<QString>({held, first, second}).size(), 3);
    EXPECT_EQ(count("reports"), "3");
    EXPECT_EQ(count("leases", "holder = 'Anna'"), "3");
    bert.ok({"team", "sync"});
    EXPECT_TRUE(ticked(bert, held));
    for (const QString& reportNo : {first, second})
        EXPECT_TRUE(QFile::exists(bert.path("Reports/" + reportNo + "/roofing.xml")))
            << reportNo.toStdString();
}

TEST_F(TeamWorkTest, AJoiningFoldersOwnReportsAreSentOrKeptNeverDropped) {
    const QString teams = anna.book(QStringLiteral("Team"));
    DataFolder late;
    const QString clash = late.book(QStringLiteral("Clash"));
    ASSERT_EQ(clash, teams); // both folders counted from one before they shared a server
    // A folder long in use: its counter far past the team's.
    TzvConfig preferences;
    preferences.loadAndComplete(late.path("Data/config.dat"));
    preferences.setInteger(Pref::LastReportNo, 40);
    preferences.saveToFile(late.path("Data/config.dat"));
    const QString own = late.book(QStringLiteral("Own"));
    ASSERT_EQ(own, "RPT000041");

    const CliRun join = late.cli({"team", "join", url(), "--inspector", "Cleo"});
    EXPECT_EQ(join.exitCode, 0) << join.errText().toStdString();
    EXPECT_TRUE(join.errText().contains("another report numbered " + clash)) << join.errText().toStdString();
    EXPECT_EQ(sql("SELECT lastname1 FROM tavistra.reports WHERE reportno = '" + own + "'"), "Own");
    EXPECT_EQ(sql("SELECT lastname1 FROM tavistra.reports WHERE reportno = '" + teams + "'"), "Team");
    const QStringList kept = QDir(late.path("Reports")).entryList({clash + " (kept *"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    QFile general(late.path("Reports/" + kept.first() + "/general.xml"));
    ASSERT_TRUE(general.open(QIODevice::ReadOnly));
    EXPECT_TRUE(general.readAll().contains("Clash"));
    // The team's next numbers go past the ones it was given.
    EXPECT_EQ(anna.book(), "RPT000042");
}

TEST_F(TeamWorkTest, TheAddressBookAndTheLibraryReachTheOthers) {
    TzvContacts book;
    book.loadFromFile(anna.path("Data/contacts.dat"));
    book.add().DisplayName = QStringLiteral("Kim O'Neil");
    book.saveToFile(anna.path("Data/contacts.dat"));
    QFile roofing(anna.path("Templates/roofing.xml"));
    ASSERT_TRUE(roofing.open(QIODevice::Append));
    roofing.write("<!-- the company's own wording -->\n");
    roofing.close();

    anna.ok({"team", "sync"});
    bert.ok({"team", "sync"});
    QFile bertsRoofing(bert.path("Templates/roofing.xml"));
    ASSERT_TRUE(bertsRoofing.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bertsRoofing.readAll().contains("the company's own wording"));
    TzvContacts bertsBook;
    bertsBook.loadFromFile(bert.path("Data/contacts.dat"));
    EXPECT_TRUE(std::any_of(bertsBook.Items.begin(), bertsBook.Items.end(),
                            [](const TzvContacts::TItem& c) { return c.DisplayName == "Kim O'Neil"; }));
}

TEST_F(TeamWorkTest, NamesAndTextsThatLookLikeSqlAreKeptAsTyped) {
    const QString name = QStringLiteral(R"(O'Brien "Bob"'; DROP TABLE tavistra.reports; --)");
    DataFolder third;
    third.ok({"team", "join", url(), "--inspector", name});
    const QString reportNo = third.book(name);
    EXPECT_EQ(sql("SELECT lastname1 FROM tavistra.reports WHERE reportno = '" + reportNo + "'"), name);
    EXPECT_EQ(sql("SELECT holder FROM tavistra.leases WHERE reportno = '" + reportNo + "'"), name);
    const QJsonObject status = QJsonDocument::fromJson(third.ok({"team", "status"}).toUtf8()).object();
    EXPECT_EQ(status.value("inspector").toString(), name);
    EXPECT_EQ(status.value("held").toArray(), QJsonArray{reportNo});
    bert.ok({"team", "sync"});
    EXPECT_TRUE(bert.cli(tick(reportNo)).errText().contains("Checked out by " + name));
}

TEST_F(TeamWorkTest, ABrokenLeaseKeepsTheHoldersCopyBesideTheReport) {
    const QString reportNo = anna.book();
    // Asked first: the holder is named and nothing is broken.
    const CliRun asked = bert.cli({"team", "break", reportNo});
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_TRUE(asked.errText().contains("Checked out by Anna since")) << asked.errText().toStdString();
    // Only an administrator breaks a lease: a role that may use the team's tables but does not own them
    // may not.
    const QString clerk = QStringLiteral("clerk_") + sql("SELECT current_database()");
    sql(QStringLiteral("CREATE ROLE %1 LOGIN; GRANT USAGE ON SCHEMA tavistra TO %1; "
                       "GRANT ALL ON ALL TABLES IN SCHEMA tavistra TO %1; "
                       "GRANT ALL ON ALL SEQUENCES IN SCHEMA tavistra TO %1")
            .arg(clerk));
    DataFolder clerkFolder;
    clerkFolder.ok({"team", "join", QString(url()).replace("postgresql://", "postgresql://" + clerk + "@"),
                    "--inspector", "Clerk"});
    const CliRun refusedToClerk = clerkFolder.cli({"team", "break", reportNo, "--yes"});
    EXPECT_EQ(refusedToClerk.exitCode, 1);
    EXPECT_TRUE(refusedToClerk.errText().contains("Only a team administrator"))
        << refusedToClerk.errText().toStdString();
    EXPECT_TRUE(bert.ok({"team", "break", reportNo, "--yes"}).contains("checked out by Anna"));
    anna.ok(tick(reportNo)); // Anna has not heard yet

    const CliRun refused = anna.cli({"team", "checkin", reportNo});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errText().contains("was broken")) << refused.errText().toStdString();
    const QStringList kept = QDir(anna.path("Reports")).entryList({reportNo + " (kept *"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(ticked(anna, anna.path("Reports/" + kept.first())));
    EXPECT_FALSE(ticked(anna, reportNo));
    EXPECT_EQ(sql("SELECT version FROM tavistra.reports WHERE reportno = '" + reportNo + "'"), "1");
    bert.ok({"team", "sync"});
    bert.ok({"team", "checkout", reportNo});
}

TEST_F(TeamWorkTest, ACheckinKilledHalfwayLeavesTheServersVersionWhole) {
    const QString reportNo = anna.book();
    const QString version = sql("SELECT version FROM tavistra.reports WHERE reportno = '" + reportNo + "'");
    // A report with many large photos, each of its own content.
    constexpr int kPhotos = 60;
    for (int i = 0; i < kPhotos; ++i) {
        QByteArray content(2 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(content.data()),
                                              content.size() / sizeof(quint32));
        QFile photo(anna.path(QStringLiteral("Reports/%1/Images/large%2.jpg").arg(reportNo).arg(i)));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write(content);
    }

    QProcess checkin;
    checkin.setReadChannel(QProcess::StandardError); // where it names each file as it sends it
    anna.start(checkin, {"team", "checkin", reportNo});
    QByteArray said;
    while (!said.contains("Images/large") && checkin.waitForReadyRead(30000))
        said += checkin.readAllStandardError();
    checkin.kill();
    checkin.waitForFinished(10000);
    ASSERT_TRUE(said.contains("Images/large")) << said.toStdString();

    EXPECT_EQ(sql("SELECT version FROM tavistra.reports WHERE reportno = '" + reportNo + "'"), version);
    EXPECT_EQ(count("report_files", "path LIKE 'Images/large%'"), "0");
    EXPECT_EQ(count("leases", "holder = 'Anna'"), "1");
    EXPECT_EQ(QDir(anna.path("Reports/" + reportNo + "/Images")).entryList({"large*"}).size(), kPhotos);

    anna.ok({"team", "checkin", reportNo});
    EXPECT_EQ(count("report_files", "path LIKE 'Images/large%'"), QString::number(kPhotos));
    EXPECT_EQ(count("leases"), "0");
}

} // namespace

} // namespace tavistra::test
