#include "app/ui/programwindows.h"

#include "app/commands.h"
#include "app/ui/about.h"
#include "app/ui/discwiring.h"
#include "app/ui/documentswiring.h"
#include "app/ui/progresswiring.h"
#include "app/ui/reportwiring.h"
#include "app/ui/sectionwiring.h"
#include "app/ui/spellwiring.h"
#include "app/ui/teamwiring.h"
#include "app/ui/toolswiring.h"
#include "app/ui/updatewiring.h"
#include "app/workspace.h"
#include "support/command.h"
#include "tools/ui/companydialog.h"

#include <QFileInfo>
#include <QTimer>

namespace tavistra {

ProgramWindows::ProgramWindows(Workspace& workspace, Pacer& pacer) : m_form(workspace), m_progress(&m_form) {
    const bool firstStart = !QFileInfo::exists(workspace.folders().configFile());
    runCommand(workspace.prompter(), [&] { workspace.loadPreferences(); });
    // Preferences, report setup, general pages and generators; the form owns every wiring.
    m_reports = new ReportWiring(m_form, workspace);
    auto* spelling =
        new SpellWiring(m_form, workspace); // the program's spell checker and its Tools menu items
    auto* sections = new SectionWiring(m_form, workspace,
                                       spelling->spellCheck()); // the section editor's page, dialogs, undo
    new ProgressWiring(m_form, workspace, sections->editor(), m_reports->finishPage()); // "5/8", still open
    new ToolsWiring(m_form, *m_reports, workspace); // address book, backup, restore, service load
    new DocumentsWiring(m_form, workspace);         // the Documents page and the summary items viewer
    new DiscWiring(m_form, m_progress, &pacer);     // Prepare Report Files, CD/DVD Burner, ZIP, folder
    new TeamWiring(m_form, *m_reports, workspace);  // Synchronise Now, the Team page of Configure
    m_about = std::make_unique<TfrmAbout>(workspace.desktop(), workspace.folders().program(), &m_form);
    m_form.setCommandHandler(Command::About, [this] { m_about->exec(); });
    m_updates = new UpdateWiring(m_form); // start-up housekeeping and Check for updates...
    if (firstStart)
        askForCompanyOnShow(workspace);
}

void ProgramWindows::askForCompanyOnShow(Workspace& workspace) {
    // Over the main window once it is up, never behind the splash.
    QObject::connect(&m_form, &TForm1::shown, &m_form, [this, &workspace] {
        QTimer::singleShot(0, &m_form, [this, &workspace] {
            TfrmCompany company(workspace.preferences(), workspace.folders().configFile(),
                                workspace.prompter(), &m_form);
            company.exec();
        });
    });
}

// The windows the form is parent of go first (members in reverse order), while the form still stands.
ProgramWindows::~ProgramWindows() = default;

} // namespace tavistra
