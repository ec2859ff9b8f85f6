/*
 * Keeps one lease row per checked-out report and uses the server's row locks to settle who may
 * write. Ownership goes by the folder key, not by the inspector's name, so the same person in a
 * second folder counts as another holder. Taking a lease and checking it before a write both hold
 * their locks until the caller's transaction ends.
 */
#include "team/teamleases.h"

#include "team/teamconnection.h"

namespace tavistra {

QString checkedOutMessage(const TeamHolder& holder) {
    return QStringLiteral("Checked out by %1 since %2.")
        .arg(holder.inspector, holder.since.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")));
}

std::optional<TeamHolder> TeamLeases::holder(const QString& reportNo) {
    return holder(reportNo, false);
}

std::optional<TeamHolder> TeamLeases::holder(const QString& reportNo, bool lock) {
    const TeamRows rows = m_connection.run(lock ? "SELECT holder, holder_folder, to_char(since, "
                                                  "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') FROM tavistra.leases "
                                                  "WHERE reportno = $1 FOR UPDATE"
                                                : "SELECT holder, holder_folder, to_char(since, "
                                                  "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') FROM tavistra.leases "
                                                  "WHERE reportno = $1",
                                           {reportNo});
    if (rows.count() == 0)
        return std::nullopt;
    // The literal Z in the format makes Qt read the time as UTC, which relies on the session time
    // zone that TeamConnection sets.
    return TeamHolder{rows.text(0, 0), rows.text(0, 1), QDateTime::fromString(rows.text(0, 2), Qt::ISODate)};
}

QDateTime TeamLeases::take(const QString& reportNo) {
    // The report's row is locked first, so that two folders asking at once take turns.
    if (m_connection.run("SELECT 1 FROM tavistra.reports WHERE reportno = $1 FOR UPDATE", {reportNo})
            .count() == 0)
        throw Error(QStringLiteral("The team has no report %1.").arg(reportNo));
    // With no lease yet there is no lease row to lock, which is why the report's row has to be
    // locked before this.
    const std::optional<TeamHolder> current = holder(reportNo, true);
    if (current && !heldHere(current))
        throw Error(checkedOutMessage(*current));
    // Taking a lease twice from the same folder keeps the first time.
    if (current)
        return current->since;
    m_connection.run("INSERT INTO tavistra.leases (reportno, holder, holder_folder) VALUES ($1, $2, $3)",
                     {reportNo, m_inspector, m_folderKey});
    // The insert gives no time, so it is read back from the row.
    return holder(reportNo, false)->since;
}

// The row lock makes a breakLease from another connection wait until this transaction ends, so the
// lease cannot vanish between the check and the writes that follow.
void TeamLeases::requireHeld(const QString& reportNo) {
    const std::optional<TeamHolder> current = holder(reportNo, true);
    if (!heldHere(current))
        throw TeamLeaseLost(current ? QStringLiteral("The lease of report %1 was broken. %2")
                                          .arg(reportNo, checkedOutMessage(*current))
                                    : QStringLiteral("The lease of report %1 was broken.").arg(reportNo));
}

// The folder key in the condition matters after a break: if another folder has taken the lease
// since, nothing is deleted.
void TeamLeases::release(const QString& reportNo) {
    m_connection.run("DELETE FROM tavistra.leases WHERE reportno = $1 AND holder_folder = $2",
                     {reportNo, m_folderKey});
}

std::optional<TeamHolder> TeamLeases::breakLease(const QString& reportNo) {
    std::optional<TeamHolder> former;
    // Deleting and reading the former holder in one statement leaves no gap in which the lease
    // could change hands.
    const TeamRows rows =
        m_connection.run("DELETE FROM tavistra.leases WHERE reportno = $1 RETURNING holder, holder_folder, "
                         "to_char(since, 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')",
                         {reportNo});
    if (rows.count() > 0)
        former =
            TeamHolder{rows.text(0, 0), rows.text(0, 1), QDateTime::fromString(rows.text(0, 2), Qt::ISODate)};
    return former;
}

} // namespace tavistra
