/*
 * Maps report and contact records to rows and back through the records' own field lists, so that
 * no column is named by hand for each field. The SQL texts are built from the schema's column
 * lists on first use and kept for the life of the program. Values are bound and read by position,
 * so the order of the record's fields must match the order of those columns. Reports are written
 * one at a time, contacts as a whole list.
 */
#include "team/teamrecords.h"

#include "team/teamconnection.h"
#include "team/teamschema.h"

namespace tavistra {

namespace {

using Report = TInspections::TItem;
using Contact = TzvContacts::TItem;

// "$first, $first+1, …" for `count` parameters.
QString placeholders(int first, int count) {
    // placeholders(2, 3) gives "$2, $3, $4"; a count of 0 gives an empty text.
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("$%1").arg(first + i);
    return marks.join(QStringLiteral(", "));
}

// The statements are made once from the column lists, which are the program's own field names.
const QByteArray& putReportSql() {
    // Parameter $1 is the completed flag, so the listed columns start at $2. The same column list
    // makes the names, the placeholders and the updates, which keeps the three in step. The text
    // must outlive the call, as callers pass its raw pointer on.
    static const QByteArray sql = [] {
        const QStringList columns = TeamSchema::indexColumns();
        QStringList updates;
        for (const QString& column : columns)
            updates << column + QStringLiteral(" = EXCLUDED.") + column;
        return QStringLiteral(
                   "INSERT INTO tavistra.reports (completed, %1) VALUES ($1, %2) ON CONFLICT (reportno) "
                   "DO UPDATE SET completed = EXCLUDED.completed, %3, changed = now()")
            .arg(columns.join(QStringLiteral(", ")), placeholders(2, static_cast<int>(columns.size())),
                 updates.join(QStringLiteral(", ")))
            .toUtf8();
    }();
    return sql;
}

const QByteArray& selectReportsSql(bool one) {
    static const auto make = [](const QString& where) {
        return QStringLiteral("SELECT completed, %1 FROM tavistra.reports %2 ORDER BY reportno")
            .arg(TeamSchema::indexColumns().join(QStringLiteral(", ")), where)
            .toUtf8();
    };
    // Both texts are made on the first call, whichever is asked for; the one for a single report
    // expects its number as $1.
    static const QByteArray all = make({});
    static const QByteArray single = make(QStringLiteral("WHERE reportno = $1"));
    return one ? single : all;
}

Report reportFromRow(const TeamRows& rows, int row) {
    Report record;
    // The server writes a boolean in text form as "t" or "f".
    record.Completed = rows.text(row, 0) == QLatin1String("t");
    const auto& fields = Report::textFields();
    // Column 0 is the completed flag, so field 0 is read from column 1, field 1 from column 2 and
    // so on.
    for (size_t i = 0; i < fields.size(); ++i)
        record.*fields[i].member = rows.text(row, static_cast<int>(i) + 1);
    return record;
}

} // namespace

void TeamRecords::putReport(const Report& record) {
    // The order here is that of the placeholders: the flag first, then the text fields. An empty
    // field is sent as empty text, not as NULL.
    std::vector<TeamValue> values{record.Completed ? QStringLiteral("true") : QStringLiteral("false")};
    for (const auto& field : Report::textFields())
        values.emplace_back(record.*field.member);
    m_connection.run(putReportSql().constData(), values);
}

TInspections::TItems TeamRecords::reports() {
    const TeamRows rows = m_connection.run(selectReportsSql(false).constData());
    TInspections::TItems records;
    for (int row = 0; row < rows.count(); ++row)
        records.push_back(reportFromRow(rows, row));
    return records;
}

std::optional<Report> TeamRecords::report(const QString& reportNo) {
    const TeamRows rows = m_connection.run(selectReportsSql(true).constData(), {reportNo});
    if (rows.count() == 0)
        return std::nullopt;
    return reportFromRow(rows, 0);
}

bool TeamRecords::hasReport(const QString& reportNo) {
    return m_connection.run("SELECT 1 FROM tavistra.reports WHERE reportno = $1", {reportNo}).count() > 0;
}

// Replaces the whole list, so contacts missing from the argument are gone and an empty argument
// clears the table. It opens no transaction itself: outside one, another reader could see the list
// empty or half filled.
void TeamRecords::putContacts(const TzvContacts::TItems& contacts) {
    static const QByteArray insert =
        QStringLiteral("INSERT INTO tavistra.contacts (position, %1) VALUES ($1, %2)")
            .arg(TeamSchema::contactColumns().join(QStringLiteral(", ")),
                 placeholders(2, Contact::FieldCount))
            .toUtf8();
    m_connection.run("DELETE FROM tavistra.contacts");
    for (size_t position = 0; position < contacts.size(); ++position) {
        // The index in the list is stored as the position, so two contacts get 0 and 1, and
        // contacts() brings them back in the same order.
        std::vector<TeamValue> values{qint64(position)};
        for (const auto& field : Contact::fields())
            values.emplace_back(contacts[position].*field.member);
        m_connection.run(insert.constData(), values);
    }
}

TzvContacts::TItems TeamRecords::contacts() {
    static const QByteArray select = QStringLiteral("SELECT %1 FROM tavistra.contacts ORDER BY position")
                                         .arg(TeamSchema::contactColumns().join(QStringLiteral(", ")))
                                         .toUtf8();
    const TeamRows rows = m_connection.run(select.constData());
    // Sized to the row count at once, so each row can be filled in by its index.
    TzvContacts::TItems contacts(static_cast<size_t>(rows.count()));
    const auto& fields = Contact::fields();
    for (int row = 0; row < rows.count(); ++row)
        for (size_t i = 0; i < fields.size(); ++i)
            contacts[static_cast<size_t>(row)].*fields[i].member = rows.text(row, static_cast<int>(i));
    return contacts;
}

// One statement looks at all three tables together. A single report, contact or library entry
// makes the answer false; leases and stored contents are not considered.
bool TeamRecords::empty() {
    return m_connection
               .run("SELECT NOT EXISTS (SELECT 1 FROM tavistra.reports) AND NOT EXISTS (SELECT 1 FROM "
                    "tavistra.contacts) AND NOT EXISTS (SELECT 1 FROM tavistra.library)")
               .text(0, 0) == QLatin1String("t");
}

} // namespace tavistra
