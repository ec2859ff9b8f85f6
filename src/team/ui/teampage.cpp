/*
 * Builds the team preferences page and connects its buttons to joining and synchronising. Joining
 * runs TeamSync on the folder's data from here, while "Synchronise now" calls the function handed
 * to the constructor. Both then read the folder's status again through refresh(), so the widgets
 * show what the folder holds rather than what was typed. The constructor fills in no values; they
 * appear with the first refresh().
 */
#include "team/ui/teampage.h"

#include "store/preferences.h"
#include "store/userdata.h"
#include "support/command.h"
#include "support/prompter.h"
#include "team/teamsync.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// An invalid lastSync stands for no synchronisation so far; a valid one is converted to local time
// before the locale formats it.
QString statusText(const TeamStatus& status) {
    if (!status.joined)
        return QStringLiteral("This data folder has not joined a team.");
    const QString lastSync = status.lastSync.isValid()
                                 ? QLocale().toString(status.lastSync.toLocalTime(), QLocale::ShortFormat)
                                 : QStringLiteral("never");
    return QStringLiteral("Server: %1\nInspector: %2\nLast synchronised: %3\nReports held here: %4\n"
                          "Numbers set aside for booking offline: %5")
        .arg(status.server, status.inspector, lastSync,
             status.held.isEmpty() ? QStringLiteral("none") : status.held.join(QStringLiteral(", ")))
        .arg(status.offlineNumbers);
}

} // namespace

// The page keeps references to userData and prompter, so both must outlive it. The widgets belong
// to Qt's parent tree and need no delete. synchronise must hold a callable, because the button
// invokes it without a test.
TeamPage::TeamPage(UserData& userData, Prompter& prompter, std::function<void()> synchronise, QWidget* parent)
    : QWidget(parent), m_data(userData), m_prompter(prompter), m_synchronise(std::move(synchronise)),
      m_server(new QLineEdit(this)), m_inspector(new QLineEdit(this)),
      m_join(new QPushButton(QStringLiteral("Join"), this)),
      m_sync(new QPushButton(QStringLiteral("Synchronise now"), this)), m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("tsTeam"));
    m_server->setObjectName(QStringLiteral("edtTeamServer"));
    m_server->setPlaceholderText(QStringLiteral("postgresql://inspector@server.example.com/company"));
    m_inspector->setObjectName(QStringLiteral("edtTeamInspector"));
    m_join->setObjectName(QStringLiteral("btnTeamJoin"));
    m_sync->setObjectName(QStringLiteral("btnTeamSync"));
    m_status->setObjectName(QStringLiteral("lblTeamStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* server = new QGroupBox(QStringLiteral(" Team Server "), this);
    auto* fields = new QFormLayout(server);
    fields->addRow(QStringLiteral("Server (URL):"), m_server);
    fields->addRow(QStringLiteral("Your name for the team:"), m_inspector);
    auto* note =
        new QLabel(QStringLiteral("The password is never stored by Tavistra: keep it in libpq's password "
                                  "file (~/.pgpass). A server on another machine is reached with TLS "
                                  "and its certificate checked."),
                   server);
    note->setWordWrap(true);
    fields->addRow(note);
    auto* joinRow = new QHBoxLayout;
    joinRow->addStretch();
    joinRow->addWidget(m_join);
    fields->addRow(joinRow);

    auto* state = new QGroupBox(QStringLiteral(" This Data Folder "), this);
    auto* stateLayout = new QVBoxLayout(state);
    stateLayout->addWidget(m_status);
    auto* syncRow = new QHBoxLayout;
    syncRow->addStretch();
    syncRow->addWidget(m_sync);
    stateLayout->addLayout(syncRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(server);
    layout->addWidget(state);
    layout->addStretch();

    connect(m_join, &QPushButton::clicked, this, &TeamPage::join);
    connect(m_sync, &QPushButton::clicked, this, [this] {
        // refresh() runs as soon as the function returns, so the new status shows only if
        // synchronising is finished by then.
        m_synchronise();
        refresh();
    });
}

void TeamPage::refresh() {
    runCommand(m_prompter, [this] {
        // The status is read before any widget is touched, so an error there leaves the page as it
        // was.
        const TeamStatus status = TeamSync(m_data).status();
        m_server->setText(status.server);
        // Before joining, the name from the preferences is offered as a starting value.
        m_inspector->setText(status.joined ? status.inspector : m_data.preferences().text(Pref::Inspector));
        m_status->setText(statusText(status));
        m_sync->setEnabled(status.joined);
    });
}

void TeamPage::join() {
    const QString url = m_server->text().trimmed();
    const QString inspector = m_inspector->text().trimmed();
    if (url.isEmpty() || inspector.isEmpty()) {
        m_prompter.info(QStringLiteral("Team"),
                        QStringLiteral("Give the team server's address and your name."));
        return;
    }
    // Override cursors stack, so this one needs exactly one restore; it comes before refresh() and
    // the closing message, which then appear with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList notices;
    const bool done = runCommand(m_prompter, [&] { notices = TeamSync(m_data).join(url, inspector); });
    QApplication::restoreOverrideCursor();
    // Runs after a failure as well, so the page shows the folder's actual state whichever way the
    // join ended.
    refresh();
    if (!done)
        return;
    // The notices follow the success sentence, one to a line; joined() is emitted after the page
    // has been refreshed.
    m_prompter.info(
        QStringLiteral("Team"),
        (QStringList{QStringLiteral("This data folder has joined the team.")} + notices).join(u'\n'));
    emit joined();
}

} // namespace tavistra
