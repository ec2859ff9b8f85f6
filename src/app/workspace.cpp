#include "app/workspace.h"

#include "store/mainvalues.h"
#include "store/reportsession.h"
#include "support/prompter.h"
#include "team/teambooking.h"

namespace tavistra {

Workspace::Workspace(const DataFolders& folders, Prompter& prompter, Desktop& desktop, Pacer& pacer)
    : m_userData(folders), m_prompter(prompter), m_desktop(desktop), m_pacer(pacer) {
    setupMainWindowValues(m_mainValues);
    m_session =
        std::make_unique<ReportSession>(m_documents, inspections(), preferences(), m_userData.folders(),
                                        m_mainValues.AppValues, m_prompter, m_desktop);
    // A folder that has joined a team books the team's numbers, so that no two inspectors share one.
    m_session->setNumberSource(teamNumberSource(m_userData.folders()));
}

Workspace::~Workspace() = default;

void Workspace::loadPreferences() {
    if (const QString notice = m_userData.loadPreferences(); !notice.isEmpty())
        m_prompter.warning(QStringLiteral("Tavistra"), notice);
}

} // namespace tavistra
