/*
 * Joins the section editor to its page, the photo and sketch windows, the photo tray and the main
 * window's commands. The editor holds the state the others work on, and its undo stack drives the
 * Undo and Redo items and the tray's refresh. Page edits are committed before a step that changes
 * section, adds a picture or moves through the history, so that typed text reaches the editor
 * first. When the session shows or closes a report, the editor is cleared and, if the Inspect page
 * is in front, filled again.
 */
#include "app/ui/sectionwiring.h"

#include "app/ui/mainwindow.h"
#include "app/ui/pageframe.h"
#include "app/workspace.h"
#include "editor/traysession.h"
#include "editor/ui/inspectpage.h"
#include "editor/ui/photodialog.h"
#include "editor/ui/phototraystrip.h"
#include "support/ui/zvlistview.h"
#include "editor/ui/sketchdialog.h"
#include "store/preferences.h"
#include "store/reportsession.h"
#include "support/prompter.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace tavistra {

SectionWiring::SectionWiring(TForm1& form, Workspace& workspace, SpellCheck& spelling)
    : QObject(&form), m_form(form), m_workspace(workspace) {
    ReportSession& session = workspace.session();
    // Built first, because the page, the dialogs and the tray all take a reference to it. The
    // callback lets the editor have a document's temporary copy saved without holding the session
    // itself.
    m_editor = new SectionEditor(
        workspace.documents(), [&session](int document) { session.saveTemporaryCopy(document); },
        workspace.prompter(), this);
    m_page = new InspectPage(*m_editor, spelling, workspace.prompter(),
                             [&workspace] { return workspace.preferences().flag(Pref::AutoSpellCheck); });
    form.page(MainPage::Inspect)->setContent(m_page);
    m_photo = new TfrmPhoto(*m_editor, workspace.prompter(), &form);
    m_sketch = new TfrmSketch(*m_editor, workspace.prompter(), &form);
    m_tray = std::make_unique<TraySession>(*m_editor, workspace.documents(), workspace.prompter());
    m_trayStrip =
        new PhotoTrayStrip(*m_tray, [this](const QString& file, int row) { placeTrayPhoto(file, row); });
    m_trayStrip->acceptDropsOn(m_page->list(SectionList::Narratives));
    m_page->addBesideEditor(m_trayStrip);
    // A photo placed, taken off again or put back by Undo: the tray shows what is still waiting.
    connect(&m_editor->undoStack(), &QUndoStack::indexChanged, m_trayStrip, &PhotoTrayStrip::refresh);
    installCommands();
    followSession();
}

SectionWiring::~SectionWiring() = default;

void SectionWiring::installCommands() {
    m_form.setCommandHandler(Command::MoveSelectedItem,
                             [this] { m_page->moveSelectedItem(m_moveList, QCursor::pos()); });
    connect(m_page, &InspectPage::moveMenuRequested, this, [this](SectionList list, QPoint position) {
        // The list is remembered because the command runs later, when the menu entry is picked,
        // and its handler takes no argument. prepareMove decides whether the entry is enabled
        // before the menu appears.
        m_moveList = list;
        m_form.commandAction(QStringLiteral("mnuMoveItem"))->setEnabled(m_page->prepareMove(list));
        m_form.moveItemMenu()->popup(position);
    });

    m_form.setCommandHandler(Command::Undo, [this] { undoOrRedo(true); });
    m_form.setCommandHandler(Command::Redo, [this] { undoOrRedo(false); });
    connect(m_page, &InspectPage::historyRequested, this, &SectionWiring::undoOrRedo);
    QAction* undo = m_form.commandAction(QStringLiteral("mnuUndo"));
    QAction* redo = m_form.commandAction(QStringLiteral("mnuRedo"));
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    // The stack signals changes of canUndo and canRedo, not their present values, so the starting
    // state of an empty history is set by hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    QUndoStack& history = m_editor->undoStack();
    connect(&history, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&history, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    connect(m_page, &InspectPage::addPhotoRequested, this, [this] { addPicture(PictureKind::Photo); });
    connect(m_page, &InspectPage::addSketchRequested, this, [this] { addPicture(PictureKind::Sketch); });
}

// Pending edits are committed, then the test for the master templates can end the request before
// either window opens. Both windows are given the open report's folder.
void SectionWiring::addPicture(PictureKind kind) {
    m_page->commitEdits();
    const ReportSession& session = m_workspace.session();
    if (refusedInMasterTemplates(m_workspace.prompter(), session.isMasterTemplatesOpen(), kind))
        return;
    if (kind == PictureKind::Photo)
        m_photo->run(session.reportFolder());
    else
        m_sketch->run(session.reportFolder());
}

void SectionWiring::placeTrayPhoto(const QString& file, int row) {
    m_page->commitEdits();
    // A negative row leaves the selection as it is, while 0 is a real row. The row must be
    // selected before place is called, since place is given the file alone.
    if (row >= 0)
        m_editor->selectRow(SectionList::Narratives, row);
    if (m_tray->place(file))
        m_trayStrip->refresh();
}

void SectionWiring::followSession() {
    connect(&m_form, &TForm1::sectionShown, this, [this](int section) {
        // Committed before the switch, since pending text belongs to the section still shown.
        m_page->commitEdits();
        m_editor->showSection(section);
    });
    ReportSession& session = m_workspace.session();
    connect(&session, &ReportSession::aboutToSave, m_page, &InspectPage::commitEdits);
    for (auto signal :
         {&ReportSession::reportShown, &ReportSession::masterTemplatesShown, &ReportSession::reportClosed})
        connect(&session, signal, this, &SectionWiring::showCurrentSection);
}

// Another report's documents (or none): the lists and the history of the last one go.
void SectionWiring::showCurrentSection() {
    m_editor->clear();
    // The master templates have no tray: photos are refused there.
    const ReportSession& session = m_workspace.session();
    m_tray->open(session.isOpen() && !session.isMasterTemplatesOpen() ? session.reportFolder() : QString());
    m_trayStrip->refresh();
    // Another page may be in front; the editor then stays cleared until sectionShown names a
    // section.
    if (m_workspace.session().isOpen() && m_form.navigation().page() == MainPage::Inspect)
        m_editor->showSection(m_form.navigation().sectionNumber());
}

// Typed text is committed first, so that it is in the editor before the history moves. QUndoStack
// ignores a call with no step left in that direction, so no check is needed.
void SectionWiring::undoOrRedo(bool undo) {
    m_page->commitEdits();
    if (undo)
        m_editor->undoStack().undo();
    else
        m_editor->undoStack().redo();
}

} // namespace tavistra
