/*
 * Takes and gives back the leases of single reports and moves their index rows and files between
 * this folder and the team database. Database work runs in a transaction first, and team.json is
 * updated through TeamSettings::change after the commit, so a refused or failed transfer leaves
 * the local notes as they were. shareBooked turns this round: it notes the report as held before
 * it connects, so that an offline booking is remembered. `held` and `fileVersions` in team.json
 * are what later calls and TeamSync go by to decide what to send or take. A lost lease ends in
 * keepAside, which renames the local folder before the team's files come in.
 */
#include "team/teamreports.h"

#include "store/sharedfiles.h"
#include "store/userdata.h"
#include "team/teamconnection.h"
#include "team/teamleases.h"
#include "team/teamrecords.h"
#include "team/teamschema.h"
#include "team/teamsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavistra {

namespace {

// The settings must come from a joined folder, since join is what fills in the name and the key
// that mark a lease as this folder's.
TeamLeases leasesOf(TeamConnection& connection, const TeamSettings& settings) {
    return TeamLeases(connection, settings.inspector, settings.folderKey);
}

// The reference points into the loaded index, so use it before records are added or removed there.
const TInspections::TItem& localRecord(const UserData& data, const QString& reportNo) {
    const TInspections::TItem* found = data.index().find(reportNo);
    if (!found)
        throw Error(QStringLiteral("This folder's index has no report %1.").arg(reportNo));
    return *found;
}

// A report booked before the folder joined keeps its number: the team's next bookings go past it.
void raiseNumbersPast(TeamConnection& connection, const QString& reportNo) {
    // Takes the digits at the end of the number: "RPT-0042" gives 42. A number without digits at
    // its end, one too large for 64 bits, or zero leaves the sequence alone.
    const QRegularExpressionMatch digits = QRegularExpression(QStringLiteral("(\\d+)$")).match(reportNo);
    bool ok = false;
    const qint64 counter = digits.hasMatch() ? digits.captured(1).toLongLong(&ok) : 0;
    if (!ok || counter <= 0)
        return;
    // The WHERE clause lets the sequence move forward but not back. With last_value 17 already
    // used, 42 sets it to 42 and the next booking gets 43; with last_value 50 no row matches and
    // setval is not run. A fresh sequence has last_value 1 and is_called false, so it counts as 0
    // and the number 1 still moves it. PostgreSQL does not undo setval on rollback, which at worst
    // leaves a gap in the numbers.
    connection.run("SELECT setval('tavistra.report_numbers', $1::bigint) FROM tavistra.report_numbers "
                   "WHERE $1::bigint > CASE WHEN is_called THEN last_value ELSE last_value - 1 END",
                   {counter});
}

} // namespace

int TeamReports::pull(TeamConnection& connection, const QString& reportNo) {
    const TeamFilesMoved moved =
        TeamFiles(connection, m_progress).pullReport(reportNo, m_data.folders().reportFolder(reportNo));
    // Noted after the files have arrived: if the transfer throws, the old version stays in
    // team.json and the next synchronisation takes the report again.
    TeamSettings::change(m_data.folders(), [&](TeamSettings& settings) {
        settings.fileVersions.insert(reportNo, moved.version);
    });
    return moved.files;
}

QString TeamReports::checkout(const QString& reportNo, bool keepLocal) {
    const TeamSettings settings = TeamSettings::loadJoined(m_data.folders());
    const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
    TeamLeases leases = leasesOf(*connection, settings);
    QDateTime since;
    std::optional<TInspections::TItem> record;
    connection->transaction([&] {
        // The lease comes first, so the record and the version read below are those of a report
        // this folder now holds. An Error thrown further down undoes the lease with the
        // transaction.
        since = leases.take(reportNo);
        record = TeamRecords(*connection).report(reportNo);
        // Keeping this folder's files is only right when they are the team's latest: a check-in would
        // otherwise send them over another inspector's newer work.
        const qint64 teamVersion = TeamFiles(*connection).reportVersion(reportNo);
        // A report without an entry counts as version 0. With the team at 5 and this folder at 3,
        // keepLocal is refused; with both at 5 the local files may stay.
        const qint64 ownVersion = settings.fileVersions.value(reportNo, 0);
        if (keepLocal && teamVersion > ownVersion)
            throw Error(
                QStringLiteral("The team has a newer version of report %1 (%2) than this folder (%3): check "
                               "it out without --keep.")
                    .arg(reportNo)
                    .arg(teamVersion)
                    .arg(ownVersion));
    });
    // The index gets the record when the folder lacks it, so that the report opens here.
    if (record && !m_data.index().find(reportNo))
        changeIndexFile(m_data.index(), m_data.folders().reportsFile(),
                        [&](TInspections& index) { index.add() = *record; });
    // Written after the commit, so a checkout that was refused leaves no entry in `held`.
    TeamSettings::change(m_data.folders(),
                         [&](TeamSettings& changed) { changed.held.insert(reportNo, since); });
    const int written = keepLocal ? 0 : pull(*connection, reportNo);
    return QStringLiteral("Report %1 is checked out (%2 files taken from the team).")
        .arg(reportNo)
        .arg(written);
}

// Lease check, index row, files and release share one transaction, so the others see the whole
// check-in or none of it.
int TeamReports::pushHeld(TeamConnection& connection, const QString& reportNo, bool keepLease) {
    const TeamSettings settings = TeamSettings::loadJoined(m_data.folders());
    TeamLeases leases = leasesOf(connection, settings);
    TeamRecords records(connection);
    const TInspections::TItem& record = localRecord(m_data, reportNo);
    TeamFilesMoved moved;
    try {
        connection.transaction([&] {
            // The row goes in before the lease and the files because both tables refer to
            // tavistra.reports; the other order would break the foreign key.
            if (!records.hasReport(reportNo)) {
                // Booked while away: the team gets it with this folder as its holder.
                records.putReport(record);
                leases.take(reportNo);
            } else {
                // Checked before the row is touched: a folder whose lease was broken must not
                // overwrite what the new holder has sent.
                leases.requireHeld(reportNo);
                records.putReport(record);
            }
            moved = TeamFiles(connection, m_progress)
                        .pushReport(reportNo, m_data.folders().reportFolder(reportNo));
            if (!keepLease)
                leases.release(reportNo);
        });
    } catch (const TeamLeaseLost& lost) {
        // Runs after the transaction has ended, as it pulls the team's files over the same
        // connection. The error goes on as TeamLeaseLost, so that TeamSync::pushLocal can turn it
        // into a notice and continue with the other reports.
        const QString kept = keepAside(connection, reportNo);
        throw TeamLeaseLost(lost.message() +
                            QStringLiteral(" Nothing was sent; this folder's copy is kept as ") + kept +
                            QLatin1Char('.'));
    }
    // The new version is noted with the lease change in one write. Without it, pullFiles would
    // fetch files this folder has just sent once the report is no longer held.
    TeamSettings::change(m_data.folders(), [&](TeamSettings& changed) {
        changed.fileVersions.insert(reportNo, moved.version);
        if (!keepLease)
            changed.held.remove(reportNo);
    });
    return moved.files;
}

void TeamReports::pushNew(TeamConnection& connection, const QString& reportNo) {
    const TInspections::TItem& record = localRecord(m_data, reportNo);
    TeamFilesMoved moved;
    connection.transaction([&] {
        TeamRecords(connection).putReport(record);
        // Belongs with the row: a later booking could otherwise draw the number this report
        // already uses.
        raiseNumbersPast(connection, reportNo);
        moved =
            TeamFiles(connection, m_progress).pushReport(reportNo, m_data.folders().reportFolder(reportNo));
    });
    // The entry in `fileVersions` marks the report as known to the team, so pushLocal passes over
    // it at the next synchronisation.
    TeamSettings::change(m_data.folders(), [&](TeamSettings& settings) {
        settings.fileVersions.insert(reportNo, moved.version);
    });
}

QString TeamReports::keepAside(TeamConnection& connection, const QString& reportNo) {
    const QString folder = m_data.folders().reportFolder(reportNo);
    // The time is written without colons, which Windows does not allow in file names. Both values
    // go into one arg call, so a "%2" inside the folder's path is not filled in by mistake.
    const QString kept =
        QStringLiteral("%1 (kept %2)")
            .arg(folder, QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    // Must succeed before the pull below, which would otherwise write the team's files over the
    // copy to be kept.
    if (!QDir().rename(folder, kept))
        throw Error(QStringLiteral("Could not keep this folder's copy of report %1 aside.").arg(reportNo));
    // Both entries go before the pull. Should the pull fail, the report has no version here, and
    // pullFiles takes it again at the next synchronisation.
    TeamSettings::change(m_data.folders(), [&](TeamSettings& settings) {
        settings.held.remove(reportNo);
        settings.fileVersions.remove(reportNo);
    });
    pull(connection, reportNo);
    return kept;
}

QStringList TeamReports::shareBooked(const QString& reportNo) {
    // Noted as held before the server is tried: pushLocal goes through `held`, so this entry is
    // what sends an offline booking later.
    const TeamSettings settings = TeamSettings::change(m_data.folders(), [&](TeamSettings& changed) {
        changed.held.insert(reportNo, QDateTime::currentDateTimeUtc());
    });
    try {
        const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
        pushHeld(*connection, reportNo);
    } catch (const TeamOffline&) {
        // Being offline is the one failure turned into a notice; other errors reach the caller,
        // while the report stays noted as held.
        return {
            QStringLiteral("Booked offline: %1 goes to the team at the next synchronisation.").arg(reportNo)};
    }
    return {};
}

QString TeamReports::checkin(const QString& reportNo, bool keepLease) {
    const TeamSettings settings = TeamSettings::loadJoined(m_data.folders());
    // Answered from team.json, before any connection is made.
    if (!settings.held.contains(reportNo))
        throw Error(QStringLiteral("Report %1 is not checked out in this folder.").arg(reportNo));
    const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
    const int sent = pushHeld(*connection, reportNo, keepLease);
    return QStringLiteral("Report %1 is checked in (%2 files sent)%3.")
        .arg(reportNo)
        .arg(sent)
        .arg(keepLease ? QStringLiteral("; it stays checked out") : QString());
}

QString TeamReports::takeForOpening(const QString& reportNo,
                                    const std::function<bool(const QString& holder)>& breakAllowed) {
    if (!TeamSettings::load(m_data.folders()).joined())
        return {};
    try {
        // requireWritable reports an unreachable server as a plain Error too, so that case also
        // falls through; holderOf then meets TeamOffline again and the last catch words it for
        // opening.
        requireWritable(m_data.folders().reportFolder(reportNo));
        return {};
    } catch (const Error&) {
        // Not this folder's to change yet: check it out below.
    }
    try {
        const QString holder = holderOf(reportNo);
        if (!holder.isEmpty()) {
            if (!breakAllowed(holder))
                throw Error(holder);
            // The text the person agreed to is passed on, so that breakLease can refuse when the
            // holder has changed in the meantime.
            breakLease(reportNo, holder);
        }
        // The local files are replaced by the team's, since a report not held here may be out of
        // date. If somebody takes the lease just before this call, checkout throws and names them.
        return checkout(reportNo, false);
    } catch (const TeamOffline&) {
        throw Error(
            QStringLiteral("Report %1 is not checked out to this computer, and the team server cannot "
                           "be reached to check it out.")
                .arg(reportNo));
    }
}

QString TeamReports::holderOf(const QString& reportNo) const {
    const TeamSettings settings = TeamSettings::loadJoined(m_data.folders());
    const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
    const std::optional<TeamHolder> holder = leasesOf(*connection, settings).holder(reportNo);
    return holder ? checkedOutMessage(*holder) : QString();
}

QString TeamReports::breakLease(const QString& reportNo, const QString& expected) {
    const TeamSettings settings = TeamSettings::loadJoined(m_data.folders());
    const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
    // The database says who administers the team: the schema's owner and the roles that are its members.
    if (connection
            ->run("SELECT pg_has_role(current_user, nspowner, 'MEMBER') FROM pg_namespace "
                  "WHERE nspname = 'tavistra'")
            .text(0, 0) != QLatin1String("t"))
        throw Error(
            QStringLiteral("Only a team administrator can break a lease: a member of the database role "
                           "that owns the team's schema."));
    std::optional<TeamHolder> former;
    connection->transaction([&] {
        TeamLeases leases = leasesOf(*connection, settings);
        // Read again inside the transaction and compared as the full message, holder and time
        // together. When nobody holds the report by now, this passes and the result says that it
        // was not checked out.
        const std::optional<TeamHolder> now = leases.holder(reportNo);
        if (now && checkedOutMessage(*now) != expected)
            throw Error(QStringLiteral("Nothing was broken: report %1 is now %2")
                            .arg(reportNo, checkedOutMessage(*now)));
        former = leases.breakLease(reportNo);
    });
    if (!former)
        return QStringLiteral("Report %1 was not checked out.").arg(reportNo);
    // Breaking this folder's own lease must also clear its note here, or the next synchronisation
    // would try to send the report and find the lease gone. Another folder learns of the break
    // when it next sends the report.
    if (former->folderKey == settings.folderKey)
        TeamSettings::change(m_data.folders(), [&](TeamSettings& changed) { changed.held.remove(reportNo); });
    return QStringLiteral("The lease of report %1 is broken. It was checked out by %2 since %3.")
        .arg(reportNo, former->inspector,
             former->since.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")));
}

// The tests run from cheap to costly: team.json and the path first, the server last. A report
// noted as held therefore stays writable offline, and a lease broken meanwhile shows up when the
// report is sent.
void TeamReports::requireWritable(const QString& reportFolder) const {
    const TeamSettings settings = TeamSettings::load(m_data.folders());
    if (!settings.joined())
        return;
    const QFileInfo folder(reportFolder);
    // Compares the parent folders by canonical path, so links and ".." do not hide a team report.
    // A copy made by keepAside has the same parent but passes further down, because the team has
    // no report under its longer name.
    if (QFileInfo(folder.absolutePath()).canonicalFilePath() !=
        QFileInfo(m_data.folders().reports()).canonicalFilePath())
        return; // a folder of its own, not one of the team's reports
    const QString reportNo = folder.fileName();
    if (settings.held.contains(reportNo))
        return;
    try {
        const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
        if (!TeamRecords(*connection).hasReport(reportNo))
            return; // booked here before the team knew it
        TeamLeases leases = leasesOf(*connection, settings);
        const std::optional<TeamHolder> holder = leases.holder(reportNo);
        // The server may know a lease of this folder that team.json does not list; it counts as
        // held.
        if (leases.heldHere(holder))
            return;
        if (holder)
            throw Error(checkedOutMessage(*holder));
    } catch (const TeamOffline&) {
        throw Error(
            QStringLiteral("Report %1 is not checked out in this folder, and the team server cannot be "
                           "reached to check it out.")
                .arg(reportNo));
    }
    throw Error(QStringLiteral("Report %1 is not checked out: run \"tavistra-cli team checkout %1\" first.")
                    .arg(reportNo));
}

} // namespace tavistra
