/*
 * Builds the Documents page, its dialog and the summary viewer, and ties them to the main window
 * and the report session. The page refills whenever a report or the master templates are shown or
 * a report is closed. An event filter on the list's viewport fits the columns, spreading them at
 * the first show and adjusting them on later resizes.
 */
#include "app/ui/documentswiring.h"

#include "app/columnfit.h"
#include "app/ui/mainwindow.h"
#include "app/ui/pageframe.h"
#include "app/workspace.h"
#include "editor/documentslist.h"
#include "editor/ui/documentdialog.h"
#include "editor/ui/documentspage.h"
#include "editor/ui/summaryviewer.h"
#include "store/reportsession.h"
#include "support/ui/zvlistview.h"

#include <QEvent>
#include <QHeaderView>

namespace tavistra {

DocumentsWiring::DocumentsWiring(TForm1& form, Workspace& workspace) : QObject(&form) {
    ReportSession& session = workspace.session();
    // The lambdas ask the session at the time of the call, so the editor sees the current state.
    // They hold a reference to the workspace's session, which must outlive the editor.
    DocumentsContext context{[&session] { return session.isOpen(); },
                             [&session] { return session.isMasterTemplatesOpen(); },
                             [&session] { session.saveTemporaryCopy(ReportDocuments::kDocuments); },
                             workspace.folders().documents(), workspace.folders().templates()};
    // Created before the dialog and the page, because both take a reference to it.
    m_editor =
        std::make_unique<DocumentsEditor>(workspace.documents(), std::move(context), workspace.prompter());
    m_dialog = new TfrmDocument(*m_editor, workspace.prompter(), &form);
    m_page = new DocumentsPage(*m_editor, *m_dialog);
    form.page(MainPage::Documents)->setContent(m_page);
    m_summary = new TfrmSummary(workspace.documents(), &form);
    form.setCommandHandler(Command::ViewSummaryItems, [this] { m_summary->exec(); });

    for (auto signal :
         {&ReportSession::reportShown, &ReportSession::masterTemplatesShown, &ReportSession::reportClosed})
        connect(&session, signal, m_page, &DocumentsPage::refill);
    m_page->list()->viewport()->installEventFilter(this);
}

DocumentsWiring::~DocumentsWiring() = default;

bool DocumentsWiring::eventFilter(QObject* watched, QEvent* event) {
    // A resize before the first show is passed over, so the spreading starts from the columns'
    // initial widths. The event itself still goes on to the list.
    if (event->type() == QEvent::Show && !m_columnsSpread)
        fitColumns(true);
    else if (event->type() == QEvent::Resize && m_columnsSpread)
        fitColumns(false);
    return QObject::eventFilter(watched, event);
}

// The columns fill the list's width: spread over it at the first show, the last one takes the rest later.
void DocumentsWiring::fitColumns(bool first) {
    QHeaderView* header = m_page->list()->header();
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths.append(header->sectionSize(column));
    const int clientWidth = m_page->list()->viewport()->width();
    widths = first ? spreadColumns(widths, clientWidth) : fillWithLastColumn(widths, clientWidth);
    for (int column = 0; column < widths.size(); ++column)
        header->resizeSection(column, widths.at(column));
    // Set after the first fit, which turns off the show branch of eventFilter() and turns on the
    // resize branch.
    m_columnsSpread = true;
}

} // namespace tavistra
