#pragma once

// A data folder and its team as a whole: setting the team's database up, joining a folder to it, and
// synchronising (the index, the address book and the library come from the team; the reports this
// folder holds and those the team lacks go to it).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavistra {

class TeamConnection;
class UserData;

// What `team status` shows.
struct TeamStatus {
    bool joined = false;
    QString server; // without password
    QString inspector;
    QDateTime lastSync; // invalid: never
    QStringList held;   // the reports this folder holds
    int offlineNumbers = 0;
};

class TeamSync {
public:
    // Told each step ("Sending RPT000012", …), for a window's progress.
    using Progress = std::function<void(const QString& step)>;

    // `data` is the folder's loaded data; the address book is loaded by the steps that need it.
    explicit TeamSync(UserData& data, Progress progress = {})
        : m_data(data), m_progress(std::move(progress)) {}

    // Sets up the team's schema in the database at `url` (see TeamSchema::initialize).
    static QString initialize(const QString& url);

    // Joins the folder to the team at `url` as `inspector` and synchronises. A team without data takes
    // this folder's reports, address book and library; a team with data gives its own to the folder, and
    // takes the reports of this folder it lacks. Returns notices for the person.
    QStringList join(const QString& url, const QString& inspector);
    // Synchronises; returns notices (a lease broken meanwhile, a copy kept aside).
    QStringList sync();
    TeamStatus status() const;

private:
    QStringList synchronise(TeamConnection& connection);
    void pushLocal(TeamConnection& connection, QStringList& notices);
    void pushOwnLibraryChanges(TeamConnection& connection);
    void pullIndex(TeamConnection& connection);
    void pullFiles(TeamConnection& connection);
    void pullContactsAndLibrary(TeamConnection& connection);
    // A team without data: the folder's address book and library go to it.
    void giveToEmptyTeam(TeamConnection& connection);
    // A team with data: the folder's contacts it lacks are added to its address book.
    void addOwnContacts(TeamConnection& connection);
    void step(const QString& text) const;

    UserData& m_data;
    Progress m_progress;
};

} // namespace tavistra
