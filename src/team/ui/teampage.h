#pragma once

// The "Team" page of the preferences (`tsTeam`): the team server this data folder has joined and the name
// the others see (`edtTeamServer`, `edtTeamInspector`), "Join" (`btnTeamJoin`), what the folder knows of
// the team (`lblTeamStatus`: server, inspector, last synchronisation, the reports held here), and
// "Synchronise now" (`btnTeamSync`). The password is never asked for or kept here: libpq's own password
// file holds it.

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavistra {

class Prompter;
class UserData;

class TeamPage : public QWidget {
    Q_OBJECT
public:
    // `synchronise` runs "Synchronise now" as the File menu does (with its progress and notices).
    TeamPage(UserData& userData, Prompter& prompter, std::function<void()> synchronise,
             QWidget* parent = nullptr);

    // Reads the folder's team settings into the fields and the status.
    void refresh();
    // Joins the folder to the team at the server field's address under the inspector field's name.
    void join();

signals:
    // The folder joined a team: its index, address book and library may have changed.
    void joined();

private:
    UserData& m_data;
    Prompter& m_prompter;
    std::function<void()> m_synchronise;
    QLineEdit* m_server;
    QLineEdit* m_inspector;
    QPushButton* m_join;
    QPushButton* m_sync;
    QLabel* m_status;
};

} // namespace tavistra
