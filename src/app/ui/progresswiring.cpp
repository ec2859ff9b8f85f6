/*
 * Works out the progress of the sections and passes it to the navigation links and the Finish
 * page. Session signals recount all sections, while an edit recounts its own one; both then
 * rebuild the list of open components from the cached counts. A request from that list leads back
 * to the section and the component.
 */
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
    // Counted once for the link and kept for the Finish page: an edit walks its own section only.
    SectionProgress& progress = m_progress[static_cast<size_t>(section - 1)];
    // Sections count from 1 and the array from 0, so section 3 sits at index 2 and its link is
    // kRoofing + 2. With nothing open, an empty progress replaces the old count.
    progress = m_workspace.session().isOpen() ? sectionProgress(m_workspace.documents().section(section))
                                              : SectionProgress{};
    m_form.navigationPane().setLinkNote(Navigation::kRoofing + section - 1, progress.text());
}

void ProgressWiring::showStillOpen() {
    QList<OpenComponentLink> links;
    // The test here is isReportOpen, not isOpen as for the link notes; when it fails, an empty
    // list replaces the former entries.
    if (m_workspace.session().isReportOpen()) {
        for (int section = 1; section <= ReportDocuments::kSectionCount; ++section) {
            const QString name = sectionName(m_workspace.documents().section(section));
            for (const OpenComponent& component : m_progress[static_cast<size_t>(section - 1)].open)
                links.append({section, name, component});
        }
    }
    m_finish.showStillOpen(links);
}

void ProgressWiring::open(const OpenComponentLink& link) {
    // The section comes first, as selectComponent is given a category and a component but no
    // section number.
    m_form.followLink(Navigation::kRoofing + link.section - 1);
    m_editor.selectComponent(link.component.category, link.component.component);
}

} // namespace tavistra
