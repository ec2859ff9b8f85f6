#pragma once

// The program's windows, one each for the whole run, built in the order the program starts them:
// the main window (which restores the stored values), then the windows and wirings that read them.

#include "app/ui/copyprogress.h"
#include "app/ui/mainwindow.h"

#include <memory>

namespace tavistra {

class Pacer;
class ReportWiring;
class TfrmAbout;
class UpdateWiring;
class Workspace;

class ProgramWindows {
public:
    // `pacer`: what the disc's copy window waits with.
    ProgramWindows(Workspace& workspace, Pacer& pacer);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& form() { return m_form; }
    ReportWiring& reports() const { return *m_reports; }
    UpdateWiring& updates() const { return *m_updates; }

private:
    // The first start (no preferences file yet) asks for the company once the main window shows.
    void askForCompanyOnShow(Workspace& workspace);

    TForm1 m_form;
    TfrmProgress m_progress;
    std::unique_ptr<TfrmAbout> m_about;
    ReportWiring* m_reports; // owned by the form
    UpdateWiring* m_updates; // owned by the form
};

} // namespace tavistra
