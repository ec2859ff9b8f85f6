/*
 * Keeps the data folder in step with the team server from two sides. synchronise() handles the
 * folder as a whole, on command or shortly after the window is shown, and then reloads the report
 * index. The hooks given to the report session handle single reports as they are opened, saved,
 * closed or booked, taking or returning the lease on the way. Team membership and the held reports
 * are read from the stored settings when needed, not cached here. An unreachable server is treated
 * as a normal condition: work goes on with the local copies and is sent later.
 */
#include "app/ui/teamwiring.h"

#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "app/ui/reportwiring.h"
#include "app/workspace.h"
#include "store/reportsession.h"
#include "support/command.h"
#include "support/prompter.h"
#include "team/teamerror.h"
#include "team/teamreports.h"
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

// The page gets synchronise() as a callback and reports a completed join through its signal, which
// reloads the index so that the report list shows the team's reports.
TeamWiring::TeamWiring(TForm1& form, ReportWiring& reports, Workspace& workspace)
    : QObject(&form), m_form(form), m_workspace(workspace),
      m_page(new TeamPage(workspace.userData(), workspace.prompter(), [this] { synchronise(); })) {
    reports.preferencesWindow().addPage(m_page, QStringLiteral("Team"));
    connect(&reports.preferencesWindow(), &TfrmConfigure::aboutToShow, m_page, &TeamPage::refresh);
    connect(m_page, &TeamPage::joined, this, &TeamWiring::reloadIndex);
    form.setCommandHandler(Command::Synchronise, [this] { synchronise(); });
    installReportHooks();
    // Once the window is up, so that a server out of reach never holds the window back.
    connect(&form, &TForm1::shown, this,
            [this] { QTimer::singleShot(0, this, [this] { synchronise(true); }); });
}

// `quiet` softens two outcomes: a folder outside a team is passed over, and an unreachable server
// is told in the status bar. Other errors and the notices of a successful run still open a message
// box, even at start-up.
void TeamWiring::synchronise(bool quiet) {
    Prompter& prompter = m_workspace.prompter();
    // Stays false when the settings cannot be read, so the server is not contacted on a guess.
    bool joined = false;
    runCommand(prompter, [&] { joined = TeamSettings::load(m_workspace.folders()).joined(); });
    if (!joined) {
        if (!quiet)
            prompter.info(kCaption,
                          QStringLiteral("This data folder has not joined a team: join one on the Team "
                                         "page of Configure."));
        return;
    }
    // The empty button text leaves out the Cancel button, and the range 0 to 0 shows a busy bar
    // without a percentage, as the number of steps is not known here.
    QProgressDialog progress(QStringLiteral("Connecting to the team server..."), QString(), 0, 0, &m_form);
    progress.setObjectName(QStringLiteral("frmTeamProgress"));
    progress.setWindowTitle(kCaption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    // sync() runs on this same thread and blocks the event loop, so events are processed by hand
    // here and at each step; otherwise the dialog would stay unpainted. Window modality keeps the
    // user's input away from the main window while that happens.
    QApplication::processEvents();
    TeamSync sync(m_workspace.userData(), [&progress](const QString& step) {
        progress.setLabelText(step);
        QApplication::processEvents();
    });
    QStringList notices;
    // The offline case is caught ahead of the general Error, so that it gets the mild wording.
    // Both handlers close the progress window before saying anything and return without touching
    // the index, which is reloaded after a complete run.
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

// The four hooks are matched by position: opening, saved, closed, booked. They share one
// signature, so a swapped pair would still compile and run at the wrong moment.
void TeamWiring::installReportHooks() {
    m_workspace.session().setReportHooks({[this](const QString& reportNo) { opening(reportNo); },
                                          [this](const QString& reportNo) { saved(reportNo); },
                                          [this](const QString& reportNo) { closed(reportNo); },
                                          [this](const QString& reportNo) { booked(reportNo); }});
}

// A report booked here is this folder's to write: it goes to the team with its lease at once (or at the
// next synchronisation when the server is out of reach).
void TeamWiring::booked(const QString& reportNo) {
    runCommand(m_workspace.prompter(), [&] {
        if (!TeamSettings::load(m_workspace.folders()).joined())
            return;
        const QStringList notices = TeamReports(m_workspace.userData()).shareBooked(reportNo);
        // An empty list of notices means the booking went through plainly; otherwise the notices
        // are joined with spaces to fit the single line of the status bar.
        m_form.statusBar()->showMessage(notices.isEmpty()
                                            ? QStringLiteral("Report %1 booked with the team.").arg(reportNo)
                                            : notices.join(u' '),
                                        15000);
    });
}

// The settings are loaded afresh on each call, so a lease gained or lost since the last call is
// seen. Loading can fail, which is why saved() and closed() call this inside runCommand.
bool TeamWiring::holds(const QString& reportNo) {
    const TeamSettings settings = TeamSettings::load(m_workspace.folders());
    return settings.joined() && settings.held.contains(reportNo);
}

// Before the report's files are read: a team report this folder does not hold is checked out first.
// Held by another inspector, it opens only when a team administrator breaks that lease, asked with the
// holder named (No by default).
void TeamWiring::opening(const QString& reportNo) {
    // This hook does not use runCommand: an error while taking the lease passes up to the session
    // that is opening the report. The callback is for a report held elsewhere; its answer decides
    // whether that lease is broken.
    const QString done =
        TeamReports(m_workspace.userData()).takeForOpening(reportNo, [&](const QString& holder) {
            const PromptMessage question{
                QStringLiteral("Open Report"),
                QStringLiteral(
                    "Report %1: %2\n\nA team administrator can break the lease: that inspector's next "
                    "check-in then sends nothing, and their copy is kept beside the report.\n\nBreak the "
                    "lease and open the report here?")
                    .arg(reportNo, holder),
                PromptIcon::Warning, PromptButtons::YesNo, true};
            return m_workspace.prompter().show(question) == PromptAnswer::Yes;
        });
    // An empty text means there is nothing to tell the user about the lease.
    if (!done.isEmpty())
        m_form.statusBar()->showMessage(done, 10000);
}

// Every save goes to the team at once; away from the server it goes at the next synchronisation.
void TeamWiring::saved(const QString& reportNo) {
    runCommand(m_workspace.prompter(), [&] {
        if (!holds(reportNo))
            return;
        try {
            // The true keeps the report checked out after sending, since it is still being edited;
            // closed() passes false to give the lease up.
            TeamReports(m_workspace.userData()).checkin(reportNo, true);
            m_form.statusBar()->showMessage(QStringLiteral("Report %1 sent to the team.").arg(reportNo),
                                            10000);
        } catch (const TeamOffline&) {
            m_form.statusBar()->showMessage(
                QStringLiteral(
                    "The team server is out of reach: report %1 is sent at the next synchronisation.")
                    .arg(reportNo),
                15000);
        }
    });
}

void TeamWiring::closed(const QString& reportNo) {
    Prompter& prompter = m_workspace.prompter();
    runCommand(prompter, [&] {
        // The test for the lease comes first, so a report not held by this folder closes without a
        // question. Answering Yes also returns here, leaving the lease in place.
        if (!holds(reportNo) ||
            prompter.askYes(
                QStringLiteral("Close Report"),
                QStringLiteral("Keep report %1 checked out to this computer, to work on it away from "
                               "the office?\n\nNo checks it in, so that the others can change it.")
                    .arg(reportNo)))
            return;
        try {
            TeamReports(m_workspace.userData()).checkin(reportNo, false);
            m_form.statusBar()->showMessage(QStringLiteral("Report %1 checked in.").arg(reportNo), 10000);
        } catch (const TeamOffline&) {
            // The user has just asked for a check-in that did not happen, so this is a message box
            // and not a status bar line: the others still cannot change the report.
            prompter.info(
                QStringLiteral("Close Report"),
                QStringLiteral("The team server is out of reach: report %1 stays checked out to this "
                               "computer and is sent at the next synchronisation.")
                    .arg(reportNo));
        }
    });
}

// The team's bookings are in reports.dat now: the Home page lists them.
void TeamWiring::reloadIndex() {
    runCommand(m_workspace.prompter(), [this] {
        // The old entries are cleared first so that none of them remain beside the ones read from
        // the file. The visible list is refilled afterwards, outside the command, from whatever
        // the load left.
        m_workspace.userData().index().Items.clear();
        m_workspace.userData().loadIndex();
    });
    m_form.refillReportList();
}

} // namespace tavistra
