/*
 * Drives a throwaway PostgreSQL cluster through initdb, pg_ctl and psql as child processes. The
 * constructor prepares the folder, makes the cluster, starts it and creates the database, in that
 * order because each step needs the one before. The server's own programs go through
 * runServerProgram, which changes user when the test is root, while psql runs as the test's user
 * and connects over the socket. A non-zero exit code becomes a std::runtime_error. m_running
 * follows the last successful start or stop and tells the destructor whether there is a server to
 * stop.
 */
#include "postgresserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace tavistra::test {

namespace {

// The version is fixed: where only another one is installed, available() is false. psql is not
// taken from here but found through PATH.
const QString kBinFolder = QStringLiteral("/usr/lib/postgresql/15/bin");

bool runningAsRoot() {
    return geteuid() == 0;
}

// The cluster's superuser is named as the user the test runs as, so that a connection without a user
// name (the program's own) is the superuser's.
QString ownUserName() {
    const passwd* entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("postgres");
}

struct Finished {
    // Stays -1 for a program that did not end normally; callers treat anything but 0 as failure.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Finished runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    Finished finished;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        finished.err = "timed out";
        return finished;
    }
    // QProcess gives no meaningful exit code after a crash, so a crashed program is reported as
    // -1.
    finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = process.readAllStandardOutput();
    finished.err = process.readAllStandardError();
    return finished;
}

} // namespace

bool PostgresServer::available() {
    return QFileInfo(kBinFolder + QStringLiteral("/initdb")).isExecutable() &&
           QFileInfo(kBinFolder + QStringLiteral("/pg_ctl")).isExecutable();
}

PostgresServer::PostgresServer(const QString& database)
    : m_folder(QDir::tempPath() + QStringLiteral("/tavistra-pg-XXXXXX")), m_database(database) {
    if (!m_folder.isValid())
        throw std::runtime_error("no temporary folder for the server");
    if (runningAsRoot()) {
        // The server runs as postgres and writes its socket here; root reaches it whatever the mode.
        const QByteArray path = QFile::encodeName(m_folder.path());
        // QTemporaryDir makes a folder only its owner can enter, so it has to change hands before
        // initdb runs as postgres.
        const passwd* postgres = getpwnam("postgres");
        if (!postgres || chown(path.constData(), postgres->pw_uid, postgres->pw_gid) != 0)
            throw std::runtime_error("the server's folder cannot be given to the postgres user");
    }
    // Trust lets the test connect without a password. The superuser gets the test user's name even
    // if the server runs as postgres: under root the role is "root". Locale C keeps the sort order
    // the same on every machine.
    runServerProgram(QStringLiteral("initdb"),
                     {QStringLiteral("--pgdata=") + dataFolder(),
                      QStringLiteral("--username=") + ownUserName(), QStringLiteral("--auth=trust"),
                      QStringLiteral("--no-sync"), QStringLiteral("--encoding=UTF8"),
                      QStringLiteral("--locale=C")});
    start();
    createDatabase(m_database);
}

PostgresServer::~PostgresServer() {
    try {
        // Immediate mode skips the shutdown checkpoint; the data is not needed again, as m_folder
        // is removed right after this body.
        if (m_running)
            runServerProgram(QStringLiteral("pg_ctl"),
                             {QStringLiteral("stop"), QStringLiteral("--pgdata=") + dataFolder(),
                              QStringLiteral("--mode=immediate"), QStringLiteral("--wait")});
    } catch (const std::exception&) {
        // The folder goes all the same; a server left without it stops at once.
    }
}

QString PostgresServer::dataFolder() const {
    return m_folder.filePath(QStringLiteral("data"));
}

QString PostgresServer::url() const {
    return url(m_database);
}

QString PostgresServer::url(const QString& database) const {
    return QStringLiteral("postgresql:///%1?host=%2").arg(database, m_folder.path());
}

void PostgresServer::start() {
    // pg_ctl passes these options on through a shell, hence the single quotes around the path.
    // Turning fsync and full_page_writes off gives up crash recovery for speed, which suits data
    // that is thrown away.
    const QString options =
        QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off "
                       "-c full_page_writes=off -c max_connections=100")
            .arg(m_folder.path());
    runServerProgram(QStringLiteral("pg_ctl"),
                     {QStringLiteral("start"), QStringLiteral("--pgdata=") + dataFolder(),
                      QStringLiteral("--log=") + m_folder.filePath(QStringLiteral("server.log")),
                      QStringLiteral("--options=") + options, QStringLiteral("--wait")});
    // Reached only if pg_ctl succeeded, since runServerProgram throws otherwise; with --wait the
    // server is then ready for connections.
    m_running = true;
}

// Fast mode disconnects clients but shuts down in order, so a later start() finds the data as it
// was.
void PostgresServer::stop() {
    runServerProgram(QStringLiteral("pg_ctl"),
                     {QStringLiteral("stop"), QStringLiteral("--pgdata=") + dataFolder(),
                      QStringLiteral("--mode=fast"), QStringLiteral("--wait")});
    m_running = false;
}

void PostgresServer::runServerProgram(const QString& program, const QStringList& arguments) const {
    const QString path = kBinFolder + QLatin1Char('/') + program;
    // The "--" ends runuser's own options, so that those after the path go to the server program.
    const Finished finished = runningAsRoot()
                                  ? runProgram(QStringLiteral("runuser"),
                                               QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), path} +
                                                   arguments)
                                  : runProgram(path, arguments);
    if (finished.exitCode != 0)
        throw std::runtime_error(
            (program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(finished.err)).toStdString());
}

QString PostgresServer::psql(const QString& sql, const QString& database) const {
    // Without headers and alignment a single value comes back bare, "1" for SELECT 1. Skipping
    // psqlrc keeps a user's own settings from changing that.
    const Finished finished =
        runProgram(QStringLiteral("psql"),
                   {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--tuples-only"),
                    QStringLiteral("--no-align"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                    QStringLiteral("--dbname=") + url(database.isEmpty() ? m_database : database),
                    QStringLiteral("--command=") + sql});
    if (finished.exitCode != 0)
        throw std::runtime_error(("psql failed: " + finished.err).toStdString());
    return QString::fromUtf8(finished.out).trimmed();
}

void PostgresServer::createDatabase(const QString& name) const {
    // Connects to "postgres", which initdb creates, because the new database cannot be connected
    // to yet. The name goes between the quotes unescaped, so it must not contain a double quote.
    psql(QStringLiteral("CREATE DATABASE \"%1\"").arg(name), QStringLiteral("postgres"));
}

} // namespace tavistra::test
