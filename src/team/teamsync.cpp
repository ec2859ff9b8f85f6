/*
 * Joins a folder to a team and brings the two into step. join and sync both end in synchronise,
 * which sends local work before it takes the team's, because the pulls overwrite local records,
 * files and contacts. Which side is newer is decided from team.json: `held` for reports being
 * edited here, `fileVersions` for files already taken and `lastSync` for contacts and library
 * files. The steps reload these settings, so what an earlier one changed counts in the next.
 */
#include "team/teamsync.h"

#include "store/sharedfiles.h"
#include "store/userdata.h"
#include "team/teamconnection.h"
#include "team/teamfiles.h"
#include "team/teamleases.h"
#include "team/teamrecords.h"
#include "team/teamreports.h"
#include "team/teamschema.h"
#include "team/teamsettings.h"
#include "team/teamurl.h"

#include <QFileInfo>
#include <QUuid>

namespace tavistra {

namespace {

const QStringList kLibraryKinds{QStringLiteral("Templates"), QStringLiteral("Documents")};

// Whatever is not "Templates" gets the documents folder, so a further kind needs a branch of its
// own here.
QString libraryFolder(const DataFolders& folders, const QString& kind) {
    return kind == QLatin1String("Templates") ? folders.templates() : folders.documents();
}

} // namespace

QString TeamSync::initialize(const QString& url) {
    // Connects directly, since connectToTeam would refuse a database that has not been set up yet.
    TeamConnection connection(url);
    return TeamSchema::initialize(connection);
}

void TeamSync::step(const QString& text) const {
    if (m_progress)
        m_progress(text);
}

QStringList TeamSync::join(const QString& url, const QString& inspector) {
    if (inspector.trimmed().isEmpty())
        throw Error(
            QStringLiteral("The inspector's name is empty: give it with --inspector or in the preferences."));
    // The server is asked before anything is kept: a wrong address joins nothing.
    const std::unique_ptr<TeamConnection> connection = connectToTeam(url);
    TeamSettings::change(m_data.folders(), [&](TeamSettings& settings) {
        const QString kept = teamUrlWithoutPassword(url);
        // Compared without the password, so joining the same team again with a new password keeps
        // the held reports, versions and last synchronisation.
        if (settings.url != kept) {
            // Another team: what the folder held of the last one means nothing to this one.
            const QString folderKey = settings.folderKey;
            // With these cleared, synchronise treats the folder as new to the team: its library
            // changes are not sent, and reports without a version are taken afresh. The folder's
            // key is carried over.
            settings = TeamSettings();
            settings.folderKey = folderKey;
        }
        settings.url = kept;
        settings.inspector = inspector.trimmed();
        if (settings.folderKey.isEmpty())
            settings.folderKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    });
    // Must come before the branches below, which both send the contacts from memory.
    m_data.contacts().loadFromFile(m_data.folders().contactsFile());
    if (TeamRecords(*connection).empty())
        giveToEmptyTeam(*connection);
    else
        addOwnContacts(*connection);
    return synchronise(*connection);
}

QStringList TeamSync::sync() {
    const TeamSettings settings = TeamSettings::loadJoined(m_data.folders());
    const std::unique_ptr<TeamConnection> connection = connectToTeam(settings.url);
    // Contacts added here since the last synchronisation reach the team before its book replaces this one.
    // A book unchanged here since then has nothing to add: its contacts changed elsewhere must not return.
    const QFileInfo book(m_data.folders().contactsFile());
    // A book saved at 10:00 with a synchronisation at 10:01 is skipped; saved again at 10:05 it is
    // sent. Without a last synchronisation an existing book is sent in any case.
    if (book.exists() && (!settings.lastSync.isValid() || book.lastModified() > settings.lastSync)) {
        m_data.contacts().loadFromFile(book.filePath());
        addOwnContacts(*connection);
    }
    return synchronise(*connection);
}

void TeamSync::giveToEmptyTeam(TeamConnection& connection) {
    step(QStringLiteral("Giving the team this folder's address book and library"));
    // Reports are not given here; pushLocal sends them later, as for a team that already holds
    // something.
    connection.transaction([&] {
        TeamRecords(connection).putContacts(m_data.contacts().Items);
        TeamFiles files(connection);
        for (const QString& kind : kLibraryKinds)
            files.pushLibrary(kind, libraryFolder(m_data.folders(), kind));
    });
}

void TeamSync::addOwnContacts(TeamConnection& connection) {
    // Reading and replacing the book share a transaction because putContacts writes the whole of
    // it, not single entries.
    connection.transaction([&] {
        TeamRecords records(connection);
        TzvContacts::TItems book = records.contacts();
        const size_t before = book.size();
        // The team's entries keep their order and the missing ones follow. A team with A and B and
        // a folder with B and C end up with A, B, C.
        for (const TzvContacts::TItem& own : m_data.contacts().Items)
            if (std::find(book.begin(), book.end(), own) == book.end())
                book.push_back(own);
        if (book.size() != before)
            records.putContacts(book);
    });
}

// Contacts must have been sent before this is called, as its last pull replaces the local address
// book.
QStringList TeamSync::synchronise(TeamConnection& connection) {
    QStringList notices;
    pushLocal(connection, notices);
    pushOwnLibraryChanges(connection);
    pullIndex(connection);
    pullFiles(connection);
    pullContactsAndLibrary(connection);
    // Stamped last for two reasons. The library push still needs the earlier time, and the address
    // book written by the pull must be older than the stamp, or sync would take it for a local
    // change. A run that fails on the way keeps the old time.
    TeamSettings::change(m_data.folders(),
                         [](TeamSettings& settings) { settings.lastSync = QDateTime::currentDateTimeUtc(); });
    return notices;
}

void TeamSync::pushLocal(TeamConnection& connection, QStringList& notices) {
    TeamReports reports(m_data);
    // A snapshot taken before the sending. pushHeld rewrites team.json while this loop runs, and a
    // report whose lease was lost still counts as held in the second loop, so it is not handled
    // twice.
    const TeamSettings settings = TeamSettings::load(m_data.folders());
    for (auto it = settings.held.begin(); it != settings.held.end(); ++it) {
        if (!m_data.index().find(it.key()))
            continue; // deleted here; the team keeps its copy
        step(QStringLiteral("Sending ") + it.key());
        try {
            reports.pushHeld(connection, it.key());
        } catch (const TeamLeaseLost& lost) {
            notices << lost.message();
        }
    }
    // Reports of this folder the team has never seen (booked before joining) go to it, never dropped.
    TeamRecords records(connection);
    const TInspections::TItems local = m_data.index().Items;
    for (const TInspections::TItem& record : local) {
        const QString& reportNo = record.ReportNo;
        // Held reports were dealt with above, and one with a version is known to the team already.
        if (settings.held.contains(reportNo) || settings.fileVersions.contains(reportNo))
            continue;
        // Three cases: the team lacks the number, so the report is sent; the team has it and a
        // folder exists here, so that copy moves aside; the team has it and there is no folder, so
        // pullFiles brings the files later.
        if (!records.hasReport(reportNo)) {
            step(QStringLiteral("Sending ") + reportNo);
            reports.pushNew(connection, reportNo);
        } else if (QFileInfo::exists(m_data.folders().reportFolder(reportNo))) {
            // Another folder booked the same number before either joined: the team's report takes the
            // number, this folder's stays whole beside it.
            notices << QStringLiteral("The team has another report numbered %1; this folder's is kept as %2.")
                           .arg(reportNo, reports.keepAside(connection, reportNo));
        }
    }
}

void TeamSync::pushOwnLibraryChanges(TeamConnection& connection) {
    // Files changed here since the last synchronisation go to the team; the rest comes from it. Before
    // the first one the team's library stands.
    const QDateTime lastSync = TeamSettings::load(m_data.folders()).lastSync;
    if (!lastSync.isValid())
        return;
    connection.transaction([&] {
        TeamFiles files(connection);
        for (const QString& kind : kLibraryKinds)
            files.pushLibrary(kind, libraryFolder(m_data.folders(), kind), lastSync);
    });
}

void TeamSync::pullIndex(TeamConnection& connection) {
    step(QStringLiteral("Taking the report index"));
    const TInspections::TItems team = TeamRecords(connection).reports();
    // Loaded after pushLocal, so a report whose lease was lost there is no longer held and now
    // gets the team's record.
    const TeamSettings settings = TeamSettings::load(m_data.folders());
    changeIndexFile(m_data.index(), m_data.folders().reportsFile(), [&](TInspections& index) {
        for (const TInspections::TItem& record : team) {
            if (settings.held.contains(record.ReportNo))
                continue; // this folder's record is the newer one
            // Records are replaced or added but not removed: a report in this index that the team
            // lacks stays.
            if (TInspections::TItem* own = index.find(record.ReportNo))
                *own = record;
            else
                index.add() = record;
        }
    });
}

void TeamSync::pullFiles(TeamConnection& connection) {
    TeamReports reports(m_data);
    TeamFiles files(connection);
    const TeamSettings settings = TeamSettings::load(m_data.folders());
    for (const TInspections::TItem& record : TeamRecords(connection).reports()) {
        const QString& reportNo = record.ReportNo;
        // The default of -1 matches no stored version, as those start at 0, so a report without an
        // entry is taken. With 4 here and 5 at the team it is taken too, and so is one at 5 on
        // both sides whose folder is gone.
        if (settings.held.contains(reportNo) ||
            (settings.fileVersions.value(reportNo, -1) == files.reportVersion(reportNo) &&
             QFileInfo::exists(m_data.folders().reportFolder(reportNo))))
            continue;
        step(QStringLiteral("Taking ") + reportNo);
        // Notes the version report by report, so a run that breaks off continues with those still
        // to be taken.
        reports.pull(connection, reportNo);
    }
}

void TeamSync::pullContactsAndLibrary(TeamConnection& connection) {
    step(QStringLiteral("Taking the address book and the library"));
    TeamRecords records(connection);
    TzvContacts book;
    book.Items = records.contacts();
    // The file is written before the loaded contacts change, so a failed save leaves both as they
    // were in memory.
    book.saveToFile(m_data.folders().contactsFile());
    m_data.contacts().Items = book.Items;
    TeamFiles files(connection);
    for (const QString& kind : kLibraryKinds)
        files.pullLibrary(kind, libraryFolder(m_data.folders(), kind));
}

// Answers from team.json alone, so it works without the server and shows what was noted last.
TeamStatus TeamSync::status() const {
    const TeamSettings settings = TeamSettings::load(m_data.folders());
    // The values fill TeamStatus by position, so their order must follow its members.
    return {settings.joined(), settings.url,         settings.inspector,
            settings.lastSync, settings.held.keys(), static_cast<int>(settings.offlineNumbers.size())};
}

} // namespace tavistra
