#pragma once

#include "update/installinfo.h"
#include "update/updatesettings.h"

#include <QObject>
#include <memory>

namespace tavistra {

class TForm1;
class TfmWizard;

// The online update attached to the main window: the start-up housekeeping after an earlier update,
// and Help > "Check for updates..." running a real check through the update window.
class UpdateWiring : public QObject {
    Q_OBJECT
public:
    // The main window owns the object.
    explicit UpdateWiring(TForm1& form);
    ~UpdateWiring() override;

    TfmWizard& window() const { return *m_window; }
    const InstalledVersion& installed() const { return m_installed; }
    void checkForUpdates();

private:
    void housekeeping();

    TForm1& m_form;
    TzvVantrel m_settings = TzvVantrel::forProgram();
    InstalledVersion m_installed;
    std::unique_ptr<TfmWizard> m_window;
};

} // namespace tavistra
