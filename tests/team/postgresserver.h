#pragma once

// A PostgreSQL server of the test's own: a new cluster in a temporary folder, listening only on a Unix
// socket in that folder, with one empty database. It can be stopped and started again (a server that is
// away) and is removed with the folder when the test ends.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavistra::test {

class PostgresServer {
public:
    // Makes the cluster, starts it and creates `database`. Throws std::runtime_error when any step fails.
    explicit PostgresServer(const QString& database = QStringLiteral("tavistra"));
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The server's programs are installed (initdb, pg_ctl); tests skip without them.
    static bool available();

    // "postgresql:///tavistra?host=/tmp/…": the database over the socket of the test's folder.
    QString url() const;
    QString url(const QString& database) const;
    // The database's name, the folder of the socket.
    const QString& database() const { return m_database; }
    QString socketFolder() const { return m_folder.path(); }

    void stop();
    void start();
    bool running() const { return m_running; }

    // Runs SQL as the cluster's superuser through psql; returns its standard output. Throws on failure.
    QString psql(const QString& sql, const QString& database = {}) const;
    void createDatabase(const QString& name) const;

private:
    // Runs one of the server's programs, as the postgres user when the test runs as root (the server
    // refuses to run as root).
    void runServerProgram(const QString& program, const QStringList& arguments) const;
    QString dataFolder() const;

    QTemporaryDir m_folder;
    QString m_database;
    bool m_running = false;
};

} // namespace tavistra::test
