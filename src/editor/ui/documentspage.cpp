/*
 * Shows the editor's document entries as a sortable list with check boxes, and changes them
 * through the editor and the shared dialog. Each row carries the index of its entry as row data,
 * because sorting moves rows while the editor keeps its own order. After a change the list is
 * rebuilt by fill() in the editor's order, then showEntry() selects the entry and sorts. That
 * order of calls matters, since an entry's index equals its row only before the sort.
 */
#include "editor/ui/documentspage.h"

#include "editor/documentslist.h"
#include "editor/ui/documentdialog.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvlistview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace tavistra {

namespace {

constexpr int kButtonWidth = 80;

} // namespace

DocumentsPage::DocumentsPage(DocumentsEditor& editor, TfrmDocument& dialog, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_dialog(dialog), m_list(new TzvListView) {
    setObjectName(QStringLiteral("DocumentsPage"));
    m_list->setObjectName(QStringLiteral("lvDocumentView"));
    for (const DocumentColumn& column : documentColumns())
        m_list->addColumn(QLatin1String(column.caption), column.width, column.width);
    m_list->setCheckboxes(true);
    m_list->setSortColumns(true);
    m_list->setOwnerDraw(true);
    m_list->setTrackHotRow(true);
    m_list->setFocusOnHover(true);

    auto* intro = new QLabel(QStringLiteral("Select the documents you want to add or link to the report."));
    intro->setObjectName(QStringLiteral("lblDocumentsIntro"));
    auto* heading = new QLabel(QStringLiteral("Documents"));
    heading->setObjectName(QStringLiteral("lblDocuments"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    auto* addButton = namedButton(QStringLiteral("btnDocumentAdd"), QStringLiteral("&Add"));
    auto* editButton = namedButton(QStringLiteral("btnDocumentEdit"), QStringLiteral("&Edit"));
    auto* deleteButton = namedButton(QStringLiteral("btnDocumentDelete"), QStringLiteral("&Delete"));
    auto* buttons = new QHBoxLayout;
    for (TzvButton* button : {addButton, editButton, deleteButton}) {
        button->setMinimumWidth(kButtonWidth);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, &DocumentsPage::add);
    connect(editButton, &QPushButton::clicked, this, &DocumentsPage::edit);
    connect(deleteButton, &QPushButton::clicked, this, &DocumentsPage::remove);
    // A double click takes the same path as a click on the check box, so the handler below stores
    // either one.
    connect(m_list, &TzvListView::rowDoubleClicked, m_list, &TzvListView::toggleCheck);
    // Translates the row to its entry index, since the list may be sorted. Ticks set while fill()
    // runs come from the editor and are not sent back to it.
    connect(m_list, &TzvListView::checkToggled, this, [this](int row, bool checked) {
        if (!m_filling)
            m_editor.setChecked(m_list->rows().rowData(row).toInt(), checked);
    });
    // Over the header or the border no row is hot.
    connect(m_list, &TzvListView::headerMouseMove, m_list, [this] { m_list->setHotRow(-1); });
    connect(m_list, &TzvListView::ncMouseMove, m_list, [this] { m_list->setHotRow(-1); });
}

// Leaves the rows unsorted on purpose: the caller either sorts at once, as refill() does, or
// selects by entry index first, as showEntry() does.
void DocumentsPage::fill() {
    // Resets the flag on every way out of the function, so later clicks are stored again.
    const QScopedValueRollback filling(m_filling, true);
    m_editor.refill();
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (int entry = 0; entry < m_editor.rows().size(); ++entry) {
        const DocumentRow& row = m_editor.rows().at(entry);
        const int added = m_list->addRow(row.texts, entry);
        m_list->rows().setChecked(added, row.checked);
    }
    // The old hot row number would point at an unrelated row after the rebuild.
    m_list->setHotRow(-1);
    m_list->setUpdatesEnabled(true);
}

void DocumentsPage::refill() {
    fill();
    m_list->resort();
}

// Gives the index in the editor's rows, or -1 when nothing is selected; the two differ as soon as
// the list is sorted.
int DocumentsPage::selectedEntry() const {
    const int row = m_list->selectedRow();
    return row < 0 ? -1 : m_list->rows().rowData(row).toInt();
}

void DocumentsPage::showEntry(int entry) {
    // Freshly filled rows stand in document order, so the entry's index is its row until the sort.
    m_list->selectRow(entry);
    m_list->setFocus(Qt::OtherFocusReason);
    m_list->resort();
    // Asked again because the sort may have moved the selection: entry 4 is selected as row 4, but
    // may stand in row 1 now, and that is the row to scroll to.
    const int row = m_list->selectedRow();
    if (row >= 0)
        m_list->scrollTo(m_list->rows().index(row, 0));
}

void DocumentsPage::add() {
    // The dialog opens only if the editor allows another entry; a cancelled dialog leaves the list
    // as it is.
    if (!m_editor.canAdd() || !m_dialog.runAdd())
        return;
    fill();
    // Relies on the new entry being last in the editor's order: with five entries before, it is
    // index 5 of six rows.
    showEntry(m_list->rowCount() - 1);
}

void DocumentsPage::edit() {
    // Taken before the dialog and the rebuild, and still valid afterwards because an update keeps
    // the entry's index.
    const int entry = selectedEntry();
    if (!m_editor.canEdit(entry) || !m_dialog.runUpdate(entry))
        return;
    fill();
    // The edited entry stays selected, also when its file became "Not Applicable".
    showEntry(entry);
}

void DocumentsPage::remove() {
    // Read before fill(), which clears the list.
    const int row = m_list->selectedRow();
    if (!m_editor.remove(selectedEntry()))
        return;
    fill();
    showEntry(row < m_list->rowCount() ? row : -1);
}

} // namespace tavistra
