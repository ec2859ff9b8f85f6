#include "app/ui/toolswiring.h"

#include "app/navigation.h"
#include "app/ui/homepage.h"
#include "app/ui/mainwindow.h"
#include "editor/ui/reportcommands.h"
#include "store/preferences.h"
#include "store/reportsession.h"
#include "support/command.h"
#include "support/pacer.h"
#include "support/prompter.h"
#include "tools/backuprestore.h"
#include "tools/ui/addressbookdialog.h"
#include "tools/ui/configuredialog.h"
#include "tools/ui/copyfileswindow.h"
#include "tools/ui/serviceloaddialog.h"

namespace tavistra {

ToolsWiring::ToolsWiring(TForm1& form, ReportCommands& reports)
    : QObject(&form), m_form(form), m_reports(reports), m_pacer(std::make_unique<EventLoopPacer>()) {
    const QString applicationFolder = backup::applicationFolder(form.folders());
    TAppValues& values = form.winRestore().AppValues;
    m_addressBook = new TfrmAddrBook(m_contacts, form.folders().contactsFile(), form.config(),
                                     form.prompter(), form.desktop(), &form);
    runCommand(form.prompter(), [this] { m_addressBook->loadStore(); });
    reports.setContacts(&m_contacts);
    m_backup = new TfrmBackup(form.prompter(), form.desktop(), *m_pacer, applicationFolder, values, &form);
    m_restore = new TfrmRestore(form.prompter(), form.desktop(), *m_pacer, applicationFolder, values, &form);
    m_serviceLoad = new TfrmServiceLoad(form.prompter(), form.desktop(), &form);
    connect(m_restore, &TfrmRestore::restored, this, &ToolsWiring::reloadAfterRestore);

    form.setCommandHandler(Command::AddressBook, [this] { m_addressBook->exec(); });
    form.setCommandHandler(Command::Backup, [this] { backup(); });
    form.setCommandHandler(Command::Restore, [this] { restore(); });
    form.setCommandHandler(Command::ServiceLoadCalculator, [this] { m_serviceLoad->exec(); });
}

ToolsWiring::~ToolsWiring() = default;

bool ToolsWiring::closeReportFor(const QString& caption, const QString& message) {
    ReportSession& session = m_form.session();
    if (session.isOpen())
        m_form.prompter().info(caption, message);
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
    m_form.homePage()->clearSelection();
    m_restore->exec();
}

void ToolsWiring::reloadAfterRestore() {
    Prompter& prompter = m_form.prompter();
    const DataFolders& folders = m_form.folders();
    runCommand(prompter, [&] {
        m_form.inspections().Items.clear();
        m_form.inspections().loadFromFile(folders.reportsFile());
    });
    m_form.refillReportList();
    runCommand(prompter, [&] { m_form.config().loadAndComplete(folders.configFile()); });
    m_form.session().readLastReportNo();
    m_reports.preferencesWindow().fillFields();
    runCommand(prompter, [this] { m_addressBook->loadStore(); });
}

} // namespace tavistra
