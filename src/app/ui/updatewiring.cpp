/*
 * Runs the online update from a single-shot timer and from the menu command. The first tick does
 * the housekeeping left by an earlier update and starts the schedule; later ticks ask the schedule
 * whether a check is due and how long to wait next. Both routes end in runCheck(), and m_busy
 * keeps them from overlapping, because the update window processes events while a check is
 * running. Settings are put together anew for each use, so changes in Preferences take effect
 * without a restart.
 */
#include "app/ui/updatewiring.h"

#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "support/command.h"
#include "support/pacer.h"
#include "update/transfer.h"
#include "update/ui/tfmwizard.h"
#include "update/updatecheck.h"
#include "update/updatehousekeeping.h"
#include "update/updateverify.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopedValueRollback>
#include <QTimer>

namespace tavistra {

namespace {

// The updater the program carries; a build without it uses the one installed beside the program.
QString updaterProgram() {
    // A path starting with ":/" lies in the resources built into the program, and QFile::exists()
    // can test it like a file on disk.
    const QString carried = QStringLiteral(":/updater/tavistra-updater");
    return QFile::exists(carried)
               ? carried
               : QCoreApplication::applicationDirPath() + QStringLiteral("/tavistra-updater");
}

VersionRecordSettings versionRecord(const TzvVantrel& settings) {
    return {settings.UseRegistry,
            versionRecordKey(programTitle(QStringLiteral("Tavistra")), settings.URLFile),
            {}};
}

} // namespace

// The installed version and date are captured once, at start-up, and settings() puts them back
// into each set it builds.
UpdateWiring::UpdateWiring(TForm1& form)
    : QObject(&form), m_form(form), m_installed{TzvVantrel::forProgram().versionDate(),
                                                TzvVantrel::forProgram().VersionNumber},
      m_window(std::make_unique<TfmWizard>(TzvVantrel::forProgram(), &form)),
      m_schedule(form.workspace().pacer()), m_timer(new QTimer(this)) {
    form.setCommandHandler(Command::CheckForUpdates, [this] { checkForUpdates(); });
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UpdateWiring::timerFired);
    m_timer->start(UpdateSchedule::kHousekeepingDelay);
}

UpdateWiring::~UpdateWiring() = default;

// The order matters: stored values are applied over the program's own, then the version and date
// are overwritten, so a stored value cannot misstate what is installed.
TzvVantrel UpdateWiring::settings() const {
    TzvVantrel settings = TzvVantrel::forProgram();
    applyStoredSettings(settings, m_form.winRestore().AppValues);
    settings.VersionNumber = m_installed.VersionNumber;
    settings.setVersionDate(m_installed.VersionDate);
    return settings;
}

void UpdateWiring::timerFired() {
    // A check started from the menu is still running. The timer is single-shot, so it has to be
    // started again here or the schedule would end with this tick.
    if (m_busy) {
        m_timer->start(UpdateSchedule::kTestInterval);
        return;
    }
    // The flag is put back on every way out, including the early return below.
    const QScopedValueRollback busy(m_busy, true);
    const TzvVantrel current = settings();
    int next = 0;
    if (!m_housekeepingDone) {
        m_housekeepingDone = true;
        // Returning without restarting the timer ends the schedule for this run of the program,
        // even if Active is switched on later. The menu command does not depend on the timer.
        if (!current.Active)
            return; // neither the housekeeping nor any check
        housekeeping(current);
        next = m_schedule.started(current);
    } else {
        const UpdateSchedule::Tick tick = m_schedule.tick(current);
        if (tick.check)
            runCheck(true);
        next = tick.nextInterval;
    }
    // An interval of zero or less leaves the timer stopped, so no further tick comes.
    if (next > 0)
        m_timer->start(next);
}

void UpdateWiring::housekeeping(const TzvVantrel& settings) {
    runCommand(m_form.prompter(), [this, &settings] {
        updateHousekeeping(settings, UpdateFolders::current(), m_installed, versionRecord(settings));
    });
}

void UpdateWiring::checkForUpdates() {
    // Choosing the command during a running check does nothing; a second check would share the
    // same window.
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    runCheck(false);
}

void UpdateWiring::runCheck(bool scheduled) {
    const TzvVantrel current = settings();
    const UpdateEnvironment environment{storedUpdateLocation(m_form.winRestore().AppValues),
                                        UpdateFolders::current(),
                                        releasePublicKey(),
                                        defaultCaFile(),
                                        updaterProgram(),
                                        QCoreApplication::applicationFilePath(),
                                        QCoreApplication::applicationPid()};
    EventLoopPacer pacer;
    UpdateCheck check(current, environment, m_form.prompter(), m_form.desktop(), pacer, m_window.get());
    check.setScheduled(scheduled);
    // Both conditions are needed: an update being installed and a setting that asks for the
    // program to close. Any other outcome leaves the program running.
    if (check.run() == UpdateOutcome::Installing && current.CloseEXE) {
        // The updater waits for this process to end; the open report's edits are kept in its temporary
        // copies, which the next start recovers.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

} // namespace tavistra
