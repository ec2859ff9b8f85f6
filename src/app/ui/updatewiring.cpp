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
#include <QTimer>

namespace tavistra {

namespace {

constexpr int kHousekeepingDelay = 250;

// The updater the program carries; a build without it uses the one installed beside the program.
QString updaterProgram() {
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

UpdateWiring::UpdateWiring(TForm1& form)
    : QObject(&form), m_form(form), m_installed{m_settings.versionDate(), m_settings.VersionNumber},
      m_window(std::make_unique<TfmWizard>(m_settings, &form)) {
    form.setCommandHandler(Command::CheckForUpdates, [this] { checkForUpdates(); });
    QTimer::singleShot(kHousekeepingDelay, this, [this] { housekeeping(); });
}

UpdateWiring::~UpdateWiring() = default;

void UpdateWiring::housekeeping() {
    if (!m_settings.Active)
        return;
    runCommand(m_form.prompter(), [this] {
        updateHousekeeping(m_settings, UpdateFolders::current(), m_installed, versionRecord(m_settings));
    });
}

void UpdateWiring::checkForUpdates() {
    TzvVantrel settings = m_settings;
    settings.VersionNumber = m_installed.VersionNumber;
    settings.setVersionDate(m_installed.VersionDate);
    const UpdateEnvironment environment{storedUpdateLocation(),
                                        UpdateFolders::current(),
                                        releasePublicKey(),
                                        defaultCaFile(),
                                        updaterProgram(),
                                        QCoreApplication::applicationFilePath(),
                                        QCoreApplication::applicationPid()};
    EventLoopPacer pacer;
    UpdateCheck check(settings, environment, m_form.prompter(), m_form.desktop(), pacer, m_window.get());
    if (check.run() == UpdateOutcome::Installing && settings.CloseEXE) {
        // The updater waits for this process to end; the open report's edits are kept in its temporary
        // copies, which the next start recovers.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

} // namespace tavistra
