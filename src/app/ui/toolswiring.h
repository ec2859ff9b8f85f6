#pragma once

#include <QObject>

namespace tavistra {

class ReportWiring;
class TForm1;
class TfrmAddrBook;
class TfrmBackup;
class TfrmRestore;
class TfrmServiceLoad;
class Workspace;

// The data tools attached to the main window: the address book (whose contacts fill the setup
// dialog's lists), backup and restore (each after the open report is closed; a restore reloads the
// report index, the preferences and the contacts) and the service load calculator.
class ToolsWiring : public QObject {
    Q_OBJECT
public:
    // Creates the windows, loads contacts.dat and installs the commands. The main window owns the object.
    ToolsWiring(TForm1& form, ReportWiring& reports, Workspace& workspace);
    ~ToolsWiring() override;

    TfrmAddrBook& addressBook() const { return *m_addressBook; }
    TfrmBackup& backupWindow() const { return *m_backup; }
    TfrmRestore& restoreWindow() const { return *m_restore; }
    TfrmServiceLoad& serviceLoadWindow() const { return *m_serviceLoad; }

    void backup();
    void restore();

private:
    // Says why the report closes, closes it with the save question and shows the Home page. False
    // when a report is still open afterwards.
    bool closeReportFor(const QString& caption, const QString& message);
    void reloadAfterRestore();

    TForm1& m_form;
    ReportWiring& m_reports;
    Workspace& m_workspace;
    TfrmAddrBook* m_addressBook;
    TfrmBackup* m_backup;
    TfrmRestore* m_restore;
    TfrmServiceLoad* m_serviceLoad;
};

} // namespace tavistra
