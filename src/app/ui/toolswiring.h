#pragma once

#include "store/contacts.h"

#include <QObject>
#include <memory>

namespace tavistra {

class Pacer;
class ReportCommands;
class TForm1;
class TfrmAddrBook;
class TfrmBackup;
class TfrmRestore;
class TfrmServiceLoad;

// The data tools attached to the main window: the address book (whose contacts fill the setup
// dialog's lists), backup and restore (each after the open report is closed; a restore reloads the
// report index, the preferences and the contacts) and the service load calculator.
class ToolsWiring : public QObject {
    Q_OBJECT
public:
    // Creates the windows, loads contacts.dat and installs the commands. The main window owns the object.
    ToolsWiring(TForm1& form, ReportCommands& reports);
    ~ToolsWiring() override;

    TfrmAddrBook& addressBook() const { return *m_addressBook; }
    TfrmBackup& backupWindow() const { return *m_backup; }
    TfrmRestore& restoreWindow() const { return *m_restore; }
    TfrmServiceLoad& serviceLoadWindow() const { return *m_serviceLoad; }
    TzvContacts& contacts() { return m_contacts; }

    void backup();
    void restore();

private:
    // Says why the report closes, closes it with the save question and shows the Home page. False
    // when a report is still open afterwards.
    bool closeReportFor(const QString& caption, const QString& message);
    void reloadAfterRestore();

    TForm1& m_form;
    ReportCommands& m_reports;
    std::unique_ptr<Pacer> m_pacer;
    TzvContacts m_contacts;
    TfrmAddrBook* m_addressBook;
    TfrmBackup* m_backup;
    TfrmRestore* m_restore;
    TfrmServiceLoad* m_serviceLoad;
};

} // namespace tavistra
