#pragma once

// What the program's windows work on: the inspector's data, the open report with its session and
// persisted main-window values, and the seams to the person, the desktop and the clock. Windows take
// what they need from here by constructor; nothing reaches through the main window for it.

#include "store/reportdocuments.h"
#include "store/userdata.h"
#include "support/zvwinrestore.h"

#include <memory>

namespace tavistra {

class Desktop;
class Pacer;
class Prompter;
class ReportSession;

class Workspace {
public:
    Workspace(const DataFolders& folders, Prompter& prompter, Desktop& desktop, Pacer& pacer);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    UserData& userData() { return m_userData; }
    // config.dat into the preferences; values that could not be read are said once.
    void loadPreferences();
    const DataFolders& folders() const { return m_userData.folders(); }
    TzvConfig& preferences() { return m_userData.preferences(); }
    TInspections& inspections() { return m_userData.index(); }
    TzvContacts& contacts() { return m_userData.contacts(); }

    ReportDocuments& documents() { return m_documents; }
    // The main window's persisted values, the recent reports among them.
    TzvWinRestore& mainValues() { return m_mainValues; }
    ReportSession& session() { return *m_session; }

    Prompter& prompter() { return m_prompter; }
    Desktop& desktop() { return m_desktop; }
    Pacer& pacer() { return m_pacer; }

private:
    UserData m_userData;
    ReportDocuments m_documents;
    TzvWinRestore m_mainValues;
    Prompter& m_prompter;
    Desktop& m_desktop;
    Pacer& m_pacer;
    std::unique_ptr<ReportSession> m_session;
};

} // namespace tavistra
