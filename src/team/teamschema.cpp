/*
 * Creates the team's tables, brings them forward by numbered steps and checks their version. The
 * length of the list from steps() is the program's version, which initialize compares with the
 * number stored in the database to run the missing steps in one transaction. requireCurrent
 * changes nothing and merely refuses a database at another version. connectToTeam calls it on each
 * new connection, so code that connects this way works on the current tables. Column names for
 * reports and contacts come from the record types, which ties the tables to those layouts.
 */
#include "team/teamschema.h"

#include "store/contacts.h"
#include "store/inspections.h"
#include "support/error.h"
#include "team/teamconnection.h"

namespace tavistra {

namespace {

// For the names a and b this gives "a text NOT NULL DEFAULT '', b text NOT NULL DEFAULT ''". Names
// go into the SQL unquoted, so they must be plain identifiers.
QString textColumns(const QStringList& names) {
    QStringList columns;
    for (const QString& name : names)
        columns << name + QStringLiteral(" text NOT NULL DEFAULT ''");
    return columns.join(QStringLiteral(", "));
}

// The first version: every table the team shares. The column lists come from the record layouts, never
// from anything typed.
QString firstVersion() {
    // Tables that are referred to come before those that refer to them. A field added to either
    // record type changes this text for new databases; one already at version 1 gets the column
    // just through a further step. That step also runs on a new database, straight after this one,
    // so it must cope with a column that is there already. The row inserted at the end is what
    // initialize later updates.
    return QStringLiteral(
               "CREATE SCHEMA tavistra;"
               "CREATE TABLE tavistra.schema_version (version integer NOT NULL);"
               // File contents by their SHA-256, each content once.
               "CREATE TABLE tavistra.blobs (sha256 text PRIMARY KEY, content bytea NOT NULL);"
               // The report index: one row per report, reports.dat's fields as columns.
               "CREATE TABLE tavistra.reports (completed boolean NOT NULL DEFAULT false, %1, "
               "  version bigint NOT NULL DEFAULT 0, changed timestamptz NOT NULL DEFAULT now(), "
               "  PRIMARY KEY (reportno));"
               "CREATE SEQUENCE tavistra.report_numbers;"
               "CREATE TABLE tavistra.report_files (reportno text NOT NULL REFERENCES tavistra.reports "
               "  ON DELETE CASCADE, path text NOT NULL, sha256 text NOT NULL REFERENCES tavistra.blobs, "
               "  version bigint NOT NULL, PRIMARY KEY (reportno, path));"
               "CREATE TABLE tavistra.leases (reportno text PRIMARY KEY REFERENCES tavistra.reports "
               "  ON DELETE CASCADE, holder text NOT NULL, holder_folder text NOT NULL, "
               "  since timestamptz NOT NULL DEFAULT now());"
               "CREATE TABLE tavistra.contacts (position integer PRIMARY KEY, %2);"
               // The master templates and the documents list: one row per file, its version raised at
               // each change.
               "CREATE TABLE tavistra.library (kind text NOT NULL, name text NOT NULL, "
               "  sha256 text NOT NULL REFERENCES tavistra.blobs, version bigint NOT NULL, "
               "  PRIMARY KEY (kind, name));"
               "INSERT INTO tavistra.schema_version VALUES (1);")
        .arg(textColumns(TeamSchema::indexColumns()), textColumns(TeamSchema::contactColumns()));
}

// Step n brings version n - 1 to version n.
QStringList steps() {
    // A step's place in the list is its number, so a new one goes at the end. Moving or removing
    // one would shift the numbers that existing databases have stored.
    return {firstVersion()};
}

} // namespace

int TeamSchema::currentVersion() {
    return static_cast<int>(steps().size());
}

// textFields leaves out the completed flag, which has a boolean column of its own. The lower case
// matches the way PostgreSQL reads unquoted names, and PRIMARY KEY (reportno) relies on it.
QStringList TeamSchema::indexColumns() {
    QStringList names;
    for (const auto& field : TInspections::TItem::textFields())
        names << QString(field.name).toLower();
    return names;
}

QStringList TeamSchema::contactColumns() {
    QStringList names;
    for (const auto& field : TzvContacts::TItem::fields())
        names << QString(field.name).toLower();
    return names;
}

int TeamSchema::storedVersion(TeamConnection& connection) {
    // to_regclass gives null for a missing table where a plain SELECT would fail, and a failed
    // statement would spoil the transaction initialize has open.
    const TeamRows exists = connection.run("SELECT to_regclass('tavistra.schema_version') IS NOT NULL");
    if (exists.text(0, 0) != QLatin1String("t"))
        return 0;
    const TeamRows version = connection.run("SELECT max(version) FROM tavistra.schema_version");
    // max over an empty table is null, which is read as version 0.
    return version.isNull(0, 0) ? 0 : static_cast<int>(version.integer(0, 0));
}

QString TeamSchema::initialize(TeamConnection& connection) {
    QString done;
    connection.transaction([&] {
        // Two people setting the team up at once take turns.
        connection.run("SELECT pg_advisory_xact_lock(7247)");
        // Read after the lock is held: the second of two people waits, then finds the version the
        // first one stored and stops at the "set up already" answer.
        const int stored = storedVersion(connection);
        if (stored > currentVersion())
            throw Error(QStringLiteral("The team database was set up by a newer Tavistra (version %1); this "
                                       "one knows version %2.")
                            .arg(stored)
                            .arg(currentVersion()));
        if (stored == currentVersion()) {
            done = QStringLiteral("The team database is set up already (version %1).").arg(stored);
            return;
        }
        if (stored == 0) {
            // Counts tables, views, materialized views, sequences and partitioned tables outside
            // the system schemas. The backslash makes the underscore literal, so a schema named
            // "pgdata" still counts as foreign while "pg_toast" does not.
            const TeamRows foreign =
                connection.run("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                               "ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'v', 'm', 'S', 'p') "
                               "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                               "AND n.nspname NOT LIKE 'pg\\_%'");
            if (foreign.integer(0, 0) > 0)
                throw Error(QStringLiteral("The database holds tables of another program. Give the team an "
                                           "empty database of its own."));
        }
        const QStringList all = steps();
        // The list starts at 0, so all[version] is the step leading to version + 1. From 0 to 1 it
        // runs all[0]; from 1 to 3 it would run all[1] and all[2]. If one fails, the transaction
        // takes back the earlier ones too.
        for (int version = stored; version < currentVersion(); ++version) {
            connection.runScript(all[version]);
            connection.run("UPDATE tavistra.schema_version SET version = $1", {qint64(version + 1)});
        }
        done = stored == 0 ? QStringLiteral("The team database is set up (version %1).").arg(currentVersion())
                           : QStringLiteral("The team database was brought from version %1 to %2.")
                                 .arg(stored)
                                 .arg(currentVersion());
    });
    return done;
}

void TeamSchema::requireCurrent(TeamConnection& connection) {
    const int stored = storedVersion(connection);
    if (stored == 0)
        throw Error(QStringLiteral("The database is not set up for a team: run \"tavistra-cli team init\" "
                                   "first."));
    // Refuses an older database as well as a newer one: bringing it forward is left to initialize,
    // which a person asks for.
    if (stored != currentVersion())
        throw Error(QStringLiteral("The team database is at version %1; this Tavistra needs version %2.")
                        .arg(stored)
                        .arg(currentVersion()));
}

std::unique_ptr<TeamConnection> connectToTeam(const QString& url) {
    auto connection = std::make_unique<TeamConnection>(url);
    TeamSchema::requireCurrent(*connection);
    return connection;
}

} // namespace tavistra
