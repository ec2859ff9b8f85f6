#pragma once

// The report index and the address book on the team server: records of reports.dat and contacts.dat
// as rows, one column per field.

#include "store/contacts.h"
#include "store/inspections.h"

#include <QString>
#include <optional>

namespace tavistra {

class TeamConnection;

class TeamRecords {
public:
    explicit TeamRecords(TeamConnection& connection) : m_connection(connection) {}

    // Adds the report's row or replaces its fields (its version stays).
    void putReport(const TInspections::TItem& record);
    // Every report row, in report number order.
    TInspections::TItems reports();
    std::optional<TInspections::TItem> report(const QString& reportNo);
    bool hasReport(const QString& reportNo);

    // Replaces the whole address book.
    void putContacts(const TzvContacts::TItems& contacts);
    TzvContacts::TItems contacts();

    // Whether the team holds nothing yet: no report, contact or library file.
    bool empty();

private:
    TeamConnection& m_connection;
};

} // namespace tavistra
