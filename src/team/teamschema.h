#pragma once

// The team database's tables, in a schema of their own ("tavistra"), and the number of their version:
// a newer program brings its database forward step by step, an older one refuses a newer database.

#include <QString>
#include <QStringList>
#include <memory>

namespace tavistra {

class TeamConnection;

class TeamSchema {
public:
    // The version this program writes and reads.
    static int currentVersion();

    // Sets the schema up in an empty database or brings an older one forward, in one transaction.
    // Refuses a database that holds tables of something else, or a newer version. Returns what it did,
    // for the person who asked.
    static QString initialize(TeamConnection& connection);
    // Throws Error unless the database holds the schema at the current version.
    static void requireCurrent(TeamConnection& connection);

    // The report index's columns, in reports.dat's order after the completed flag (lower case names of
    // its fields); the address book's likewise.
    static QStringList indexColumns();
    static QStringList contactColumns();

private:
    // The version the database holds; 0 when it holds no schema of ours.
    static int storedVersion(TeamConnection& connection);
};

// Connects to the team server at `url` and checks that it holds the current schema.
std::unique_ptr<TeamConnection> connectToTeam(const QString& url);

} // namespace tavistra
