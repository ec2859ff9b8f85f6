#pragma once

#include <QObject>

namespace tavistra {

class ReportWiring;
class TeamPage;
class TForm1;
class Workspace;

// The team attached to the main window: "Synchronise Now" on the File menu, a synchronisation once the
// window is up (quiet when the server is out of reach: the folder's copies are worked on as ever), the
// "Team" page of Configure, and the lease of each team report opened, saved and closed.
class TeamWiring : public QObject {
    Q_OBJECT
public:
    // The main window owns the object.
    TeamWiring(TForm1& form, ReportWiring& reports, Workspace& workspace);

    TeamPage& page() const { return *m_page; }
    // Pulls the team's index, address book and library and pushes what this folder holds, showing each
    // step; `quiet`: a folder that has not joined is passed over, and a server out of reach is told in
    // the status bar rather than a message box.
    void synchronise(bool quiet = false);

private:
    // A shared report's life: opened only when this folder holds it or can check it out; each save sent
    // to the team; on Close, checked in unless the inspector keeps it checked out for the field.
    void installReportHooks();
    void opening(const QString& reportNo);
    void saved(const QString& reportNo);
    void closed(const QString& reportNo);
    void booked(const QString& reportNo);
    bool holds(const QString& reportNo);
    void reloadIndex();

    TForm1& m_form;
    Workspace& m_workspace;
    TeamPage* m_page;
};

} // namespace tavistra
