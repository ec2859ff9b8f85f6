#pragma once

// One report and the team: checking it out (taking its lease and the server's files), checking it in
// (sending what changed and letting the lease go), breaking another's lease, and whether this folder
// may change it now. A window calls these as the command line does; progress goes to the callback.

#include "team/teamfiles.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavistra {

class TeamConnection;
class UserData;
struct TeamSettings;

class TeamReports {
public:
    using Progress = TeamFiles::Progress;

    // `data` is the folder's loaded data (the index is read and written through it).
    explicit TeamReports(UserData& data, Progress progress = {})
        : m_data(data), m_progress(std::move(progress)) {}

    // Takes the lease and, unless `keepLocal`, brings the folder's copy to the server's version. Throws
    // Error "Checked out by … since …" when another folder holds it. Returns what was done.
    QString checkout(const QString& reportNo, bool keepLocal);
    // Sends the changed files and the index record in one transaction and lets the lease go (kept with
    // `keepLease`). When the lease was broken, nothing is sent: this folder's copy is kept beside the
    // report under a name of its own, the server's version takes its place, and Error says so.
    QString checkin(const QString& reportNo, bool keepLease);
    // Breaks the lease whoever holds it; the holder's later check-in is refused. Only a team
    // administrator may: a member of the database role that owns the team's schema (the one that set the
    // team up). `expected` is the holder the person confirmed; when another holds it by now, nothing is
    // broken and Error says who does.
    QString breakLease(const QString& reportNo, const QString& expected);
    // Makes a report of this folder ready to be opened for editing: nothing to do for a folder outside a
    // team or a report it may change now; otherwise checks it out (bringing the team's latest files). A
    // report another holds is taken only when `breakAllowed(holder)` says so (the holder named as
    // "Checked out by … since …"); else Error names the holder. Returns what was done, or empty.
    QString takeForOpening(const QString& reportNo,
                           const std::function<bool(const QString& holder)>& breakAllowed);
    // Who holds the report's lease, as "Checked out by … since …"; empty when nobody does.
    QString holderOf(const QString& reportNo) const;
    // Throws Error when the report folder belongs to a team report this folder may not change now: held
    // by another (naming the holder), or not checked out. Folders outside the data folder's reports pass.
    void requireWritable(const QString& reportFolder) const;

    // A report just booked in this folder is this folder's to write: it goes to the team with its lease
    // now, or at the next synchronisation when the server is away (the notice says so).
    QStringList shareBooked(const QString& reportNo);

    // ---- for synchronisation ----
    // Sends a report this folder holds; a report the team lacks is added with its lease. Throws
    // TeamLeaseLost after keeping the copy aside (see checkin). Returns the files sent.
    int pushHeld(TeamConnection& connection, const QString& reportNo, bool keepLease = true);
    // Sends a report of this folder the team lacks, without taking its lease.
    void pushNew(TeamConnection& connection, const QString& reportNo);
    // Brings the folder's copy to the server's version; returns the files written.
    int pull(TeamConnection& connection, const QString& reportNo);

    // Moves the folder's copy aside as "<number> (kept <time>)" and takes the server's version; returns
    // the copy's folder.
    QString keepAside(TeamConnection& connection, const QString& reportNo);

private:
    UserData& m_data;
    Progress m_progress;
};

} // namespace tavistra
