// Setting a team's database up: once, forward from an older version, never over another program's
// tables or a newer version.
#include "teamfixture.h"

namespace tavistra::test {

namespace {

TEST_F(TeamTest, InitSetsTheSchemaUpOnceAndJoinNeedsIt) {
    DataFolder folder;
    // Each test gets a new database, so there is no schema yet; the refusal has to name the
    // command that helps and leave no settings file.
    const CliRun early = folder.cli({"team", "join", url(), "--inspector", "Anna"});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_TRUE(early.errText().contains("team init")) << early.errText().toStdString();
    EXPECT_FALSE(QFile::exists(folder.path("Data/team.json")));

    EXPECT_EQ(folder.ok({"team", "init", url()}), "The team database is set up (version 1).");
    // Repeating init is no error: ok() expects exit code 0, and only the message differs.
    EXPECT_EQ(folder.ok({"team", "init", url()}), "The team database is set up already (version 1).");
    EXPECT_EQ(sql("SELECT version FROM tavistra.schema_version"), "1");
}

TEST_F(TeamTest, AJoinedFolderKeepsTheAddressWithoutItsPassword) {
    DataFolder folder;
    folder.ok({"team", "init", url()});
    folder.ok({"team", "join", url() + "&password=s3cret", "--inspector", "Anna"});
    QFile settings(folder.path("Data/team.json"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("s3cret"));
    const QJsonObject status = QJsonDocument::fromJson(folder.ok({"team", "status"}).toUtf8()).object();
    // The address must equal url() exactly, so the whole password parameter is gone and the rest
    // is unchanged.
    EXPECT_EQ(status.value("server").toString(), url());
    EXPECT_EQ(status.value("inspector").toString(), "Anna");
    EXPECT_FALSE(status.value("lastSync").toString().isEmpty());
}

TEST_F(TeamTest, InitRefusesAnotherProgramsTablesAndANewerVersion) {
    DataFolder folder;
    struct Case {
        const char* prepare;
        const char* refusal;
    };
    // The cases share one database and run in this order: the second drops the first one's table,
    // so that only the version 99 is left to object to.
    for (const Case& c : {
             Case{"CREATE TABLE invoices (id integer)", "tables of another program"},
             Case{
                 "DROP TABLE invoices; CREATE SCHEMA tavistra; CREATE TABLE tavistra.schema_version (version "
                 "integer); INSERT INTO tavistra.schema_version VALUES (99)",
                 "newer Tavistra"},
         }) {
        sql(QString::fromLatin1(c.prepare));
        const CliRun init = folder.cli({"team", "init", url()});
        EXPECT_EQ(init.exitCode, 1) << c.prepare;
        EXPECT_TRUE(init.errText().contains(QLatin1String(c.refusal))) << init.errText().toStdString();
    }
    // to_regclass gives null for a missing table instead of an error, so "t" shows that neither
    // refused init created the reports table.
    EXPECT_EQ(sql("SELECT to_regclass('tavistra.reports') IS NULL"), "t");
}

TEST_F(TeamTest, AServerThatIsAwaySaysSo) {
    DataFolder folder;
    server().stop();
    const CliRun init = folder.cli({"team", "init", url()});
    // Started again before the checks, so the server is back whatever they find.
    server().start();
    EXPECT_EQ(init.exitCode, 1);
    EXPECT_TRUE(init.errText().contains("cannot be reached")) << init.errText().toStdString();
}

} // namespace

} // namespace tavistra::test
