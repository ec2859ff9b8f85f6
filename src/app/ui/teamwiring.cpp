#include "app/ui/teamwiring.h"

#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "app/ui/reportwiring.h"
#include "app/workspace.h"
#include "support/command.h"
#include "support/prompter.h"
#include "team/teamerror.h"
#include "team/teamsettings.h"
#include "team/teamsync.h"
#include "team/ui/teampage.h"
#include "tools/ui/configuredialog.h"

#include <QApplication>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>

namespace tavistra {

namespace {

const QString kCaption = QStringLiteral("Synchronise Now");

} // namespace

TeamWiring::TeamWiring(TForm1& form, ReportWiring& reports, Workspace& workspace)
    : QObject(&form), m_form(form), m_workspace(workspace),
      m_page(new TeamPage(workspace.userData(), workspace.prompter(), [this] { synchronise(); })) {
    reports.preferencesWindow().addPage(m_page, QStringLiteral("Team"));
    connect(&reports.preferencesWindow(), &TfrmConfigure::aboutToShow, m_page, &TeamPage::refresh);
    connect(m_page, &TeamPage::joined, this, &TeamWiring::reloadIndex);
    form.setCommandHandler(Command::Synchronise, [this] { synchronise(); });
    // Once the window is up, so that a server out of reach never holds the window back.
    connect(&form, &TForm1::shown, this,
            [this] { QTimer::singleShot(0, this, [this] { synchronise(true); }); });
}

void TeamWiring::synchronise(bool quiet) {
    Prompter& prompter = m_workspace.prompter();
    bool joined = false;
    runCommand(prompter, [&] { joined = TeamSettings::load(m_workspace.folders()).joined(); });
    if (!joined) {
        if (!quiet)
            prompter.info(kCaption,
                          QStringLiteral("This data folder has not joined a team: join one on the Team "
                                         "page of Configure."));
        return;
    }
    QProgressDialog progress(QStringLiteral("Connecting to the team server..."), QString(), 0, 0, &m_form);
    progress.setObjectName(QStringLiteral("frmTeamProgress"));
    progress.setWindowTitle(kCaption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::processEvents();
    TeamSync sync(m_workspace.userData(), [&progress](const QString& step) {
        progress.setLabelText(step);
        QApplication::processEvents();
    });
    QStringList notices;
    try {
        notices = sync.sync();
    } catch (const TeamOffline& offline) {
        progress.close();
        const QString text =
            QStringLiteral("The team server is out of reach: this folder's copies are worked on, "
                           "and sent at the next synchronisation. ") +
            offline.message();
        if (quiet)
            m_form.statusBar()->showMessage(text, 15000);
        else
            prompter.warning(kCaption, text);
        return;
    } catch (const Error& error) {
        progress.close();
        prompter.error(kCaption, error.message());
        return;
    }
    progress.close();
    reloadIndex();
    if (!notices.isEmpty())
        prompter.info(kCaption, notices.join(u'\n'));
    else
        m_form.statusBar()->showMessage(QStringLiteral("Synchronised with the team."), 10000);
}

// The team's bookings are in reports.dat now: the Home page lists them.
void TeamWiring::reloadIndex() {
    runCommand(m_workspace.prompter(), [this] {
        m_workspace.userData().index().Items.clear();
        m_workspace.userData().loadIndex();
    });
    m_form.refillReportList();
}

} // namespace tavistra
