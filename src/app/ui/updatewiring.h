#pragma once

#include "update/installinfo.h"
#include "update/updateschedule.h"
#include "update/updatesettings.h"

#include <QObject>
#include <memory>

class QTimer;

namespace tavistra {

class TForm1;
class TfmWizard;

// The online update attached to the main window: the start-up housekeeping after an earlier update,
// the checks of the schedule set in Preferences, and Help > "Check for updates..." running a real check
// through the update window.
class UpdateWiring : public QObject {
    Q_OBJECT
public:
    // The main window owns the object.
    explicit UpdateWiring(TForm1& form);
    ~UpdateWiring() override;

    TfmWizard& window() const { return *m_window; }
    const InstalledVersion& installed() const { return m_installed; }
    const UpdateSchedule& schedule() const { return m_schedule; }
    void checkForUpdates();

private:
    // The settings of this moment: the program's own with what Preferences holds.
    TzvVantrel settings() const;
    void timerFired();
    void housekeeping(const TzvVantrel& settings);
    void runCheck(bool scheduled);

    TForm1& m_form;
    InstalledVersion m_installed;
    std::unique_ptr<TfmWizard> m_window;
    UpdateSchedule m_schedule;
    QTimer* m_timer;
    bool m_housekeepingDone = false;
    bool m_busy = false; // a check runs (its window lets the timer fire meanwhile)
};

} // namespace tavistra
