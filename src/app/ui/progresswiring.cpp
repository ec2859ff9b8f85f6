#include "app/ui/progresswiring.h"

#include "app/navigation.h"
#include "app/ui/mainwindow.h"
#include "app/ui/navigationpane.h"
#include "app/workspace.h"
#include "editor/sectioneditor.h"
#include "editor/ui/finishpage.h"
#include "output/selection.h"
#include "store/reportsession.h"
#include "store/sectionprogress.h"

namespace tavistra {

ProgressWiring::ProgressWiring(TForm1& form, Workspace& workspace, SectionEditor& editor, FinishPage& finish)
    : QObject(&form), m_form(form), m_workspace(workspace), m_editor(editor), m_finish(finish) {
    ReportSession& session = workspace.session();
    for (auto signal :
         {&ReportSession::reportShown, &ReportSession::masterTemplatesShown, &ReportSession::reportClosed})
        connect(&session, signal, this, &ProgressWiring::showAll);
    connect(&editor, &SectionEditor::sectionEdited, this, [this](int section) {
        showSection(section);
        showStillOpen();
    });
    connect(&finish, &FinishPage::openComponentRequested, this, &ProgressWiring::open);
}

void ProgressWiring::showAll() {
    for (int section = 1; section <= ReportDocuments::kSectionCount; ++section)
        showSection(section);
    showStillOpen();
}

void ProgressWiring::showSection(int section) {
    const bool open = m_workspace.session().isOpen();
    const XmlDocument& document = m_workspace.documents().section(section);
    m_form.navigationPane().setLinkNote(Navigation::kRoofing + section - 1,
                                        open ? sectionProgress(document).text() : QString());
}

void ProgressWiring::showStillOpen() {
    QList<OpenComponentLink> links;
    if (m_workspace.session().isReportOpen()) {
        for (int section = 1; section <= ReportDocuments::kSectionCount; ++section) {
            const XmlDocument& document = m_workspace.documents().section(section);
            const QString name = sectionName(document);
            for (const OpenComponent& component : sectionProgress(document).open)
                links.append({section, name, component});
        }
    }
    m_finish.showStillOpen(links);
}

void ProgressWiring::open(const OpenComponentLink& link) {
    m_form.followLink(Navigation::kRoofing + link.section - 1);
    m_editor.selectComponent(link.component.category, link.component.component);
}

} // namespace tavistra
