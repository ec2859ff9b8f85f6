/*
 * Builds the tool windows once, as children of the main window, and runs them on command. Backup
 * and restore work on the data files themselves, so both first go through closeReportFor() and
 * give up if a report remains open. A finished restore signals back here, and the index,
 * preferences and contacts held in memory are then read again from the replaced files.
 */
#include "app/ui/toolswiring.h"

#include "app/navigation.h"
#include "app/ui/homepage.h"
#include "app/ui/mainwindow.h"
#include "app/ui/reportwiring.h"
#include "app/workspace.h"
#include "store/reportsession.h"
#include "support/command.h"
#include "support/prompter.h"
#include "tools/backuprestore.h"
#include "tools/ui/addressbookdialog.h"
#include "tools/ui/configuredialog.h"
#include "tools/ui/copyfileswindow.h"
#include "tools/ui/serviceloaddialog.h"

namespace tavistra {

ToolsWiring::ToolsWiring(TForm1& form, ReportWiring& reports, Workspace& workspace)
    : QObject(&form), m_form(form), m_reports(reports), m_workspace(workspace) {
    // Before :: the compiler looks up namespaces and types, so this names the backup namespace and
    // not the member function backup().
    const QString applicationFolder = backup::applicationFolder(workspace.folders());
    TAppValues& values = workspace.mainValues().AppValues;
    Prompter& prompter = workspace.prompter();
    Desktop& desktop = workspace.desktop();
    m_addressBook = new TfrmAddrBook(workspace.contacts(), workspace.folders().contactsFile(),
                                     workspace.preferences(), prompter, desktop, &form);
    runCommand(prompter, [this] { m_addressBook->loadStore(); });
    reports.setContacts(&workspace.contacts());
    m_backup = new TfrmBackup(prompter, desktop, workspace.pacer(), applicationFolder, values, &form);
    m_restore = new TfrmRestore(prompter, desktop, workspace.pacer(), applicationFolder, values, &form);
    m_serviceLoad = new TfrmServiceLoad(prompter, desktop, &form);
    connect(m_restore, &TfrmRestore::restored, this, &ToolsWiring::reloadAfterRestore);

    form.setCommandHandler(Command::AddressBook, [this] { m_addressBook->exec(); });
    form.setCommandHandler(Command::Backup, [this] { backup(); });
    form.setCommandHandler(Command::Restore, [this] { restore(); });
    form.setCommandHandler(Command::ServiceLoadCalculator, [this] { m_serviceLoad->exec(); });
}

ToolsWiring::~ToolsWiring() = default;

// Closing may be refused at the save question, so success is judged by asking the session again
// afterwards. The Home page is shown in either case.
bool ToolsWiring::closeReportFor(const QString& caption, const QString& message) {
    ReportSession& session = m_workspace.session();
    if (session.isOpen())
        m_workspace.prompter().info(caption, message);
    session.close();
    m_form.followLink(Navigation::kHome);
    return !session.isOpen();
}

void ToolsWiring::backup() {
    if (!closeReportFor(QStringLiteral("Backup"),
                        QStringLiteral("Current report needs to close before backup starts.  ")))
        return;
    m_backup->exec();
}

void ToolsWiring::restore() {
    if (!closeReportFor(QStringLiteral("Restore"),
                        QStringLiteral("Current report needs to close before restore starts.  ")))
        return;
    // The selection is dropped before the restore can replace the reports it refers to.
    m_form.homePage()->clearSelection();
    m_restore->exec();
}

// The steps run in separate commands, so trouble with one file does not keep the others from being
// reloaded. The order matters: the preferences are loaded before the preferences window is filled
// from them, and the index before the list is redrawn.
void ToolsWiring::reloadAfterRestore() {
    Prompter& prompter = m_workspace.prompter();
    UserData& data = m_workspace.userData();
    runCommand(prompter, [&] {
        data.index().Items.clear();
        data.loadIndex();
    });
    m_form.refillReportList();
    runCommand(prompter, [this] { m_workspace.loadPreferences(); });
    m_workspace.session().readLastReportNo();
    m_reports.preferencesWindow().fillFields();
    runCommand(prompter, [this] { m_addressBook->loadStore(); });
}

} // namespace tavistra
