#pragma once

// Team tests: one PostgreSQL server for the test program, a database of its own for each test, and
// data folders that run the built tavistra-cli, each in a home of its own.

#include "clirunner.h"
#include "postgresserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace tavistra::test {

// A booking the setup dialog would accept.
inline QByteArray bookingRecord(const QString& lastName = QStringLiteral("Lee")) {
    const QJsonObject record{{"InspectDate", "3/14/26"},    {"InspectTime", "11:00 PM"},
                             {"FirstName1", "Ann"},         {"LastName1", lastName},
                             {"HomePhone", "555-0100"},     {"InspectionAddr1", "12 Elm St"},
                             {"InspectionCity", "Kingston"}};
    return QJsonDocument(record).toJson();
}

// One inspector's data folder.
class DataFolder {
public:
    DataFolder() : m_runner(m_home.path()) { m_runner.setVariable("LC_ALL", "en_US.UTF-8"); }

    CliRun cli(const QStringList& arguments, const QByteArray& input = {}) const {
        return m_runner.run(arguments, input);
    }
    // Runs a command that must succeed.
    QString ok(const QStringList& arguments, const QByteArray& input = {}) const {
        const CliRun run = cli(arguments, input);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << ": "
                                   << run.errText().toStdString();
        return run.outText().trimmed();
    }
    QString book(const QString& lastName = QStringLiteral("Lee")) const {
        return ok({"new-report"}, bookingRecord(lastName));
    }
    // Below the application folder: "Data/team.json", "Reports/RPT000001".
    QString path(const QString& relative) const {
        return m_home.filePath(QStringLiteral("share/Orlenwick/Tavistra/") + relative);
    }
    // Starts tavistra-cli without waiting for it (a run to be cut short).
    void start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(m_runner.environment());
        process.start(binFolder() + QStringLiteral("/tavistra-cli"), arguments);
    }

private:
    QTemporaryDir m_home;
    CliRunner m_runner;
};

class TeamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (PostgresServer::available())
            s_server = std::make_unique<PostgresServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        if (!s_server)
            GTEST_SKIP() << "PostgreSQL's server programs are not installed";
        ASSERT_FALSE(qEnvironmentVariable("TAVISTRA_BIN_DIR").isEmpty()) << "set TAVISTRA_BIN_DIR";
        if (!s_server->running())
            s_server->start();
        static std::atomic<int> next = 0;
        m_database = QStringLiteral("team%1").arg(++next);
        s_server->createDatabase(m_database);
    }

    PostgresServer& server() const { return *s_server; }
    QString url() const { return s_server->url(m_database); }
    // One value of the team's database.
    QString sql(const QString& query) const { return s_server->psql(query, m_database); }

private:
    static inline std::unique_ptr<PostgresServer> s_server;
    QString m_database;
};

} // namespace tavistra::test
