#include "app/workspace.h"

#include "store/mainvalues.h"
#include "store/reportsession.h"

namespace tavistra {

Workspace::Workspace(const DataFolders& folders, Prompter& prompter, Desktop& desktop, Pacer& pacer)
    : m_userData(folders), m_prompter(prompter), m_desktop(desktop), m_pacer(pacer) {
    setupMainWindowValues(m_mainValues);
    m_session =
        std::make_unique<ReportSession>(m_documents, inspections(), preferences(), m_userData.folders(),
                                        m_mainValues.AppValues, m_prompter, m_desktop);
}

Workspace::~Workspace() = default;

} // namespace tavistra
