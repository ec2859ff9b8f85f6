/*
 * Shows a section's categories, components and narratives with the narrative's text and
 * recommendation fields, and passes the person's actions to SectionEditor. The editor holds the
 * state: its signals lead to showRows, showRow, chooseRow and showPanel, which rewrite the widgets
 * from it. m_syncing is set while rows are rewritten or selected by code, so the lists' signals do
 * not return to the editor as actions. Text typed in the fields reaches the editor when they are
 * left, so the add, edit, delete and move actions call commitEdits first.
 */
#include "editor/ui/inspectpage.h"

#include "editor/ui/guardedfields.h"
#include "editor/ui/itemdialogs.h"
#include "editor/ui/spellcheck.h"
#include "support/listviewmodel.h"
#include "support/prompter.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvlistview.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace tavistra {

namespace {

constexpr std::array kLists{SectionList::Categories, SectionList::Components, SectionList::Narratives};
// The values also serve as indexes into the names, captions and m_fields below, so they must run
// from 0 to 3 in the order of those arrays.
constexpr std::array kFields{Recommendation::Advise, Recommendation::Location, Recommendation::Priority,
                             Recommendation::Cost};

QLabel* caption(const QString& text, bool bold = true) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// "Add", "Edit", "Delete" under a list.
QHBoxLayout* buttonRow(std::initializer_list<TzvButton*> buttons) {
    // The row has no parent yet; the addLayout call that receives it takes it over.
    auto* row = new QHBoxLayout;
    for (TzvButton* button : buttons)
        row->addWidget(button);
    row->addStretch();
    return row;
}

// Shows a prepared dialog and hands its values on when it is confirmed.
template <typename Dialog, typename Form, typename Apply>
void runItemDialog(Dialog& dialog, const std::optional<Form>& form, Apply apply) {
    // The editor prepared no form, so there is nothing to add or edit and no dialog appears.
    if (!form)
        return;
    // The dialogs are kept and used again, so the form must be set before each showing to replace
    // the previous values.
    dialog.setForm(*form);
    if (dialog.exec() == QDialog::Accepted)
        apply(dialog.form());
}

// The marks of a narrative's row: P photo, S sketch, R recommendation, and its severity's colour.
ListViewModel::RowMark narrativeMark(const NarrativeMarks& marks) {
    // A narrative with a photo and a recommendation but no sketch gets "P R". Without a severity
    // the colour is left invalid.
    QStringList letters;
    if (marks.photo)
        letters << QStringLiteral("P");
    if (marks.sketch)
        letters << QStringLiteral("S");
    if (marks.recommendation)
        letters << QStringLiteral("R");
    const QColor colour =
        marks.severity == Severity::None ? QColor() : QColor(severityColour(marks.severity));
    return {letters.join(QLatin1Char(' ')), colour};
}

// A square of the severity's colour for its entry in the severity field.
QIcon severityIcon(Severity severity) {
    QPixmap square(12, 12);
    square.fill(QColor(severityColour(severity)));
    QPainter painter(&square);
    painter.setPen(QColor(Qt::darkGray));
    // A one pixel pen draws a rectangle of width 11 over pixels 0 to 11, which is the full edge of
    // the 12 pixel square.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(square);
}

} // namespace

// Builds the columns first, since the connections and showPanel use the widgets they create. The
// callback was moved into m_autoSpellCheck, so the dialogs must be given the member; the parameter
// is empty by then.
InspectPage::InspectPage(SectionEditor& editor, SpellCheck& spelling, Prompter& prompter,
                         std::function<bool()> autoSpellCheck, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_spelling(spelling), m_prompter(prompter),
      m_autoSpellCheck(std::move(autoSpellCheck)) {
    setObjectName(QStringLiteral("InspectPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The lists must exist before the editor column. That column installs this page as an event
    // filter, and eventFilter looks up the narratives list for the events it gets.
    layout->addWidget(createListsColumn(), 3);
    layout->addWidget(createNarrativeColumn(), 3);
    layout->addWidget(createEditorColumn(), 4);

    m_componentDialog = new TfrmNewComponent(prompter, spelling, m_autoSpellCheck, this);
    m_narrativeDialog = new TfrmNarrative(prompter, spelling, m_autoSpellCheck, this);
    m_moveDialog = new TfrmMove(this);
    for (SectionList list : kLists)
        connectList(list);
    connectEditor();
    showPanel();
}

// QWidget deletes the child widgets after this class's members are destroyed, so a late focusLost
// would otherwise run narrativeLeft on them.
InspectPage::~InspectPage() {
    // Children losing the focus while they are taken down must not reach a page that is half gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// ---- building
// ------------------------------------------------------------------------------------------------

void InspectPage::addBesideEditor(QWidget* column) {
    // The cast holds because the constructor installs a QHBoxLayout. With stretches of 3, 3, 4 and
    // 2, the added column gets about a sixth of the width.
    static_cast<QHBoxLayout*>(layout())->addWidget(column, 2);
}

// Creates one of the three lists and stores it in m_lists under its kind, which is how the other
// methods reach it. The view has no parent until a layout takes it.
TzvListView* InspectPage::createList(SectionList which, const QString& objectName) {
    auto* view = new TzvListView;
    view->setObjectName(objectName);
    view->setShowColumnHeaders(false);
    view->addColumn(QString(), 200);
    if (which == SectionList::Components)
        view->addColumn(QStringLiteral("Required"), 0);
    view->setOwnerDraw(true);
    view->setTrackHotRow(true);
    view->setFocusOnHover(true);
    view->setAutoSizeLastColumn(true);
    view->setHideHorzScrollBar(true);
    // Only narratives are ticked by the person; connectList listens to the check boxes of that
    // list alone.
    view->setCheckboxes(which == SectionList::Narratives);
    if (which == SectionList::Components)
        view->setColumnHidden(1, true); // the required flag travels with the row, unseen
    // Categories cannot be moved, so they ask for no context menu; connectList leaves them out in
    // the same way.
    if (which != SectionList::Categories)
        view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lists[static_cast<size_t>(which)] = view;
    return view;
}

// Builds the categories above the components, with the colour legend beside the heading. The
// legend has to agree with the colour and row state set in showRowState.
QWidget* InspectPage::createListsColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(createList(SectionList::Categories, QStringLiteral("lvCategories")), 2);
    auto* heading = new QHBoxLayout;
    heading->addWidget(caption(QStringLiteral("Components")));
    heading->addStretch();
    auto* legend = caption(QStringLiteral("red = required, bold = nothing ticked"), false);
    legend->setStyleSheet(QStringLiteral("color: red"));
    heading->addWidget(legend);
    layout->addLayout(heading);
    layout->addWidget(createList(SectionList::Components, QStringLiteral("lvComponents")), 5);
    auto* add = namedButton(QStringLiteral("btnNewComponent"), QStringLiteral("Add"), column);
    auto* edit = namedButton(QStringLiteral("btnEditComponent"), QStringLiteral("Edit"), column);
    auto* remove = namedButton(QStringLiteral("btnComponentsDelete"), QStringLiteral("Delete"), column);
    connect(add, &QPushButton::clicked, this, &InspectPage::addComponent);
    connect(edit, &QPushButton::clicked, this, &InspectPage::editComponent);
    connect(remove, &QPushButton::clicked, this, &InspectPage::deleteComponent);
    layout->addLayout(buttonRow({add, edit, remove}));
    return column;
}

// Builds the narratives list and the legend to its marks. The letters named here are those put
// together in narrativeMark, so the two must change together.
QWidget* InspectPage::createNarrativeColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(caption(QStringLiteral("Narrative Selection")));
    layout->addWidget(createList(SectionList::Narratives, QStringLiteral("lvNarrative")), 1);
    auto* marks = caption(QStringLiteral("P photo, S sketch, R recommendation, square = severity"), false);
    marks->setObjectName(QStringLiteral("lblNarrativeMarks"));
    marks->setStyleSheet(QStringLiteral("color: gray"));
    layout->addWidget(marks);
    auto* add = namedButton(QStringLiteral("btnAddNarrative"), QStringLiteral("Add"), column);
    auto* edit = namedButton(QStringLiteral("btnEditNarrative"), QStringLiteral("Edit"), column);
    auto* remove = namedButton(QStringLiteral("btnDeleteNarrative"), QStringLiteral("Delete"), column);
    connect(add, &QPushButton::clicked, this, &InspectPage::addNarrative);
    connect(edit, &QPushButton::clicked, this, &InspectPage::editNarrative);
    connect(remove, &QPushButton::clicked, this, &InspectPage::deleteNarrative);
    layout->addLayout(buttonRow({add, edit, remove}));
    return column;
}

// Builds the hint box, the memo, its buttons and the recommendation fields. Nothing is filled in
// here; showPanel sets the contents and what is enabled.
QWidget* InspectPage::createEditorColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);

    m_hint = new QTextEdit;
    m_hint->setObjectName(QStringLiteral("HintBox"));
    m_hint->setReadOnly(true);
    // A click on the hint must not take the focus from the memo, since losing it writes the
    // narrative back.
    m_hint->setFocusPolicy(Qt::NoFocus);
    m_hint->setPalette(QToolTip::palette());
    m_hint->setFixedHeight(110);
    layout->addWidget(m_hint);

    layout->addWidget(caption(QStringLiteral("Edit Narrative")));
    m_narrative = new GuardedMemo(m_prompter);
    m_narrative->setObjectName(QStringLiteral("edtNarrative"));
    // Tab leaves the memo, and so commits its text, instead of typing a tab character.
    m_narrative->setTabChangesFocus(true);
    // Without tracking, the viewport reports moves only while a button is pressed, and eventFilter
    // could not focus the memo on hovering.
    m_narrative->viewport()->setMouseTracking(true);
    m_narrative->viewport()->installEventFilter(this);
    // Mouse moves arrive at the viewport but keys at the memo itself, so both need the filter.
    m_narrative->installEventFilter(this);
    m_spelling.watch(m_narrative);
    layout->addWidget(m_narrative, 1);

    m_checkSpelling =
        namedButton(QStringLiteral("btnCheckSpelling"), QStringLiteral("Check Spelling"), column);
    m_addPhoto = namedButton(QStringLiteral("btnAddPhoto"), QStringLiteral("Add Photo"), column);
    m_addSketch = namedButton(QStringLiteral("btnAddSketch"), QStringLiteral("Add Sketch"), column);
    connect(m_checkSpelling, &QPushButton::clicked, this, &InspectPage::checkSpelling);
    connect(m_addPhoto, &QPushButton::clicked, this, &InspectPage::addPhotoRequested);
    connect(m_addSketch, &QPushButton::clicked, this, &InspectPage::addSketchRequested);
    layout->addLayout(buttonRow({m_checkSpelling, m_addPhoto, m_addSketch}));

    static const std::array<const char*, 4> names{"edtAdvise", "edtLocation", "edtPriority", "edtCost"};
    static const std::array<const char*, 4> captions{"Recommend", "Location", "Priority", "Cost"};
    auto* fields = new QGridLayout;
    for (Recommendation field : kFields) {
        const auto i = static_cast<size_t>(field);
        auto* combo = new TzvComboBox;
        combo->setObjectName(QLatin1String(names[i]));
        combo->setEditable(true);
        // A text typed and confirmed with Enter stays in the field but is not added to the
        // choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(recommendationItems(field));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(20);
        // Must follow setEditable, since the guard is put on the combo box's line edit.
        refuseAngleBrackets(combo, m_prompter);
        auto* label = new QLabel(QLatin1String(captions[i]));
        label->setBuddy(combo);
        // The severity goes right under "Recommend": the two say together how a finding is to be read.
        const int gridRow = i == 0 ? 0 : static_cast<int>(i) + 1;
        // The four fields land in rows 0, 2, 3 and 4, which leaves row 1 for the severity.
        fields->addWidget(label, gridRow, 0);
        fields->addWidget(combo, gridRow, 1);
        // The field's text is handed over when the field is left, not on every key; commitEdits
        // covers a field that still has the focus.
        connect(combo, &TzvComboBox::exited, this,
                [this, field, combo] { m_editor.recommendationLeft(field, combo->currentText()); });
        m_fields[i] = combo;
    }
    auto* severityLabel = new QLabel(QStringLiteral("Severity"));
    // createSeverityField also sets m_severity, so this call must come before the field is added
    // to the grid.
    severityLabel->setBuddy(createSeverityField());
    fields->addWidget(severityLabel, 1, 0);
    fields->addWidget(m_severity, 1, 1);
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);

    m_addToSummary = new TzvCheckBox(QStringLiteral("Add to summary"));
    m_addToSummary->setObjectName(QStringLiteral("edtAddToSummary"));
    // clicked is not emitted by setChecked, so showPanel can set the box without reporting a
    // change.
    connect(m_addToSummary, &QCheckBox::clicked, this, [this](bool on) { m_editor.addToSummaryChanged(on); });
    layout->addWidget(m_addToSummary);
    return column;
}

TzvComboBox* InspectPage::createSeverityField() {
    m_severity = new TzvComboBox;
    m_severity->setObjectName(QStringLiteral("edtSeverity"));
    // Each entry carries its severity as item data. showPanel finds the entry by that value, so
    // the order of the entries is free.
    m_severity->addItem(severityLabel(Severity::None), static_cast<int>(Severity::None));
    for (Severity severity : kSeverities)
        m_severity->addItem(severityIcon(severity), severityLabel(severity), static_cast<int>(severity));
    // activated reports the person's choice only; the setCurrentIndex in showPanel does not
    // trigger it.
    connect(m_severity, &QComboBox::activated, this, [this](int index) {
        m_editor.severityChosen(static_cast<Severity>(m_severity->itemData(index).toInt()));
    });
    return m_severity;
}

// Connects what the kinds share first and returns early for the kinds that lack the rest:
// categories have just selection and hints, components add the move menu, narratives add the check
// boxes.
void InspectPage::connectList(SectionList which) {
    TzvListView* view = list(which);
    connect(view, &TzvListView::rowSelected, this, [this, which](int row, bool selected) {
        // Rows being filled or selected by the code also report selections; the editor already
        // knows those.
        if (m_syncing)
            return;
        if (selected)
            m_editor.selectRow(which, row);
        else
            m_editor.deselectRow(which, row);
    });
    connect(view, &TzvListView::hotRowChanged, this, [this, which](int row) { showHint(which, row); });
    if (which == SectionList::Categories)
        return;
    connect(view, &TzvListView::ncMouseMove, view, [view] { view->setHotRow(-1); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, which, view](const QPoint& position) {
        // For a scroll area the position is given in the viewport's coordinates, so the viewport
        // must do the mapping to the screen.
        emit moveMenuRequested(which, view->viewport()->mapToGlobal(position));
    });
    if (which != SectionList::Narratives)
        return;
    connect(view, &TzvListView::checkToggled, this, [this](int row, bool checked) {
        if (!m_syncing)
            m_editor.setNarrativeChecked(row, checked);
    });
    connect(view, &TzvListView::rowDoubleClicked, view, &TzvListView::toggleCheck);
    // Lets eventFilter notice a press on the empty space beside the rows.
    view->viewport()->installEventFilter(this);
}

// The editor's signals drive what is shown; the memo's loss of focus is the one connection here
// that goes the other way.
void InspectPage::connectEditor() {
    connect(&m_editor, &SectionEditor::rowsReset, this, &InspectPage::showRows);
    connect(&m_editor, &SectionEditor::rowChanged, this, &InspectPage::showRow);
    connect(&m_editor, &SectionEditor::rowChosen, this, &InspectPage::chooseRow);
    connect(&m_editor, &SectionEditor::panelChanged, this, &InspectPage::showPanel);
    connect(&m_editor, &SectionEditor::hintCleared, m_hint, &QTextEdit::clear);
    connect(m_narrative, &GuardedMemo::focusLost, this, &InspectPage::narrativeLeft);
}

// ---- showing the editor's state ---------------------------------------------------------------------------

void InspectPage::showRows(SectionList which) {
    // The rollback restores the earlier value rather than false, so a show function called inside
    // another does not lift the guard too soon.
    const QScopedValueRollback syncing(m_syncing, true);
    TzvListView* view = list(which);
    // With updates off, the emptied and half filled list is not painted.
    view->setUpdatesEnabled(false);
    view->clear();
    // Rows are added in the editor's order without sorting, so a row number means the same entry
    // in the view and in the editor. The selection and check handlers rely on this.
    for (const SectionRow& row : m_editor.rows(which))
        showRowState(which, view->addRow({row.caption, row.required}), row);
    // The hot row was a position among the old rows and may now belong to another entry.
    view->setHotRow(-1);
    view->setUpdatesEnabled(true);
}

void InspectPage::showRow(SectionList which, int row) {
    const QScopedValueRollback syncing(m_syncing, true);
    // The view must already hold this row: showRow updates one in place, while added or removed
    // rows need showRows.
    const SectionRow& shown = m_editor.rows(which).at(row);
    ListViewModel& rows = list(which)->rows();
    rows.setText(row, 0, shown.caption);
    rows.setText(row, 1, shown.required);
    showRowState(which, row, shown);
}

void InspectPage::showRowState(SectionList which, int row, const SectionRow& shown) {
    ListViewModel& rows = list(which)->rows();
    // An invalid colour clears the red when a component is no longer required.
    rows.setTextColor(row, shown.isRequired() ? QColor(Qt::red) : QColor());
    // State 1 marks a row that is still open, which the legend calls bold.
    rows.setRowState(row, shown.isOpen() ? 1 : 0);
    if (which == SectionList::Narratives) {
        rows.setChecked(row, shown.checked);
        rows.setMark(row, narrativeMark(shown.marks));
    }
}

void InspectPage::chooseRow(SectionList which, int row) {
    const QScopedValueRollback syncing(m_syncing, true);
    // The choice came from the editor, so the guard keeps it from being sent back as a selection
    // by the person.
    list(which)->selectRow(row);
    list(which)->setFocus(Qt::OtherFocusReason);
}

// Copies the editor's panel into the widgets, replacing whatever they show. Text typed but not yet
// committed is lost here, so it must be written to the editor before anything that changes the
// panel.
void InspectPage::showPanel() {
    const NarrativePanel& panel = m_editor.panel();
    // Setting an equal text is skipped, which leaves the cursor and the memo's own undo history
    // alone.
    if (m_narrative->linesText() != panel.text)
        m_narrative->setLinesText(panel.text);
    // The text just shown counts as unchanged, so leaving the memo without typing starts no
    // spelling check.
    m_narrative->document()->setModified(false);
    // Typing with no narrative selected would go nowhere.
    m_narrative->setReadOnly(!panel.narrativeSelected);
    for (Recommendation field : kFields) {
        TzvComboBox* combo = recommendationField(field);
        combo->setEditText(panel.recommendations[static_cast<size_t>(field)]);
        combo->setEnabled(panel.recommendationsEnabled);
    }
    // A severity missing from the list gives -1, which shows no entry.
    m_severity->setCurrentIndex(m_severity->findData(static_cast<int>(panel.severity)));
    m_severity->setEnabled(panel.recommendationsEnabled);
    m_addToSummary->setChecked(panel.addToSummary);
    m_checkSpelling->setEnabled(panel.checkSpellingEnabled);
    m_addPhoto->setEnabled(panel.photosEnabled);
    m_addSketch->setEnabled(panel.photosEnabled);
}

void InspectPage::showHint(SectionList which, int row) {
    // A negative row means the pointer is over no row. A hovered category leaves the present hint
    // as it is.
    if (row < 0)
        m_hint->clear();
    else if (which != SectionList::Categories)
        m_hint->setHtml(formatCodesToHtml(m_editor.hint(which, row)));
}

// ---- the person's actions
// ------------------------------------------------------------------------------------

void InspectPage::narrativeLeft(bool leavingControl) {
    // Without a selected narrative the text has nowhere to go.
    if (m_editor.selectedRow(SectionList::Narratives) < 0)
        return;
    // Checked when changed: leaving unchanged text asks nothing again.
    if (leavingControl && m_narrative->document()->isModified() && m_autoSpellCheck && m_autoSpellCheck() &&
        !m_narrative->textCursor().hasSelection())
        m_spelling.check(m_narrative, false);
    m_narrative->document()->setModified(false);
    // Compared after the spelling check, so corrections made there are written too. Equal text is
    // not sent, and leaving the memo untouched makes no change in the report.
    if (m_narrative->linesText() != m_editor.panel().text)
        m_editor.narrativeTextLeft(m_narrative->linesText());
}

// Writes the memo and the recommendation fields to the editor while they may still have the focus.
// Call it before any action that changes the selection or the rows, or the typed text could be
// lost or meet another narrative.
void InspectPage::commitEdits() {
    // Passing false skips the automatic spelling check, so no correction gets in the way of the
    // action that follows.
    narrativeLeft(false);
    if (m_editor.selectedRow(SectionList::Narratives) < 0 || !m_editor.panel().recommendationsEnabled)
        return;
    // The panel is read again for each field because writing one may have changed it. Fields equal
    // to the panel are skipped, so they cause no change.
    for (Recommendation field : kFields) {
        const QString text = recommendationField(field)->currentText();
        if (text != m_editor.panel().recommendations[static_cast<size_t>(field)])
            m_editor.recommendationLeft(field, text);
    }
}

namespace {

// 1 for the undo keys, -1 for the redo keys, 0 for any other.
int historyKey(const QEvent* event) {
    // Qt sends ShortcutOverride before the key press itself; both kinds must be recognised for
    // historyKeyInEditor to keep the keys.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return 0;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo))
        return 1;
    // Ctrl+Shift+Z counts as redo whatever keys the platform uses for it.
    if (key->matches(QKeySequence::Redo) ||
        key->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return -1;
    return 0;
}

} // namespace

// Tells whether the memo differs from the text the editor holds. Without a selected narrative the
// answer is false, so undo then goes to the report.
bool InspectPage::narrativeHasUncommittedText() const {
    return m_editor.selectedRow(SectionList::Narratives) >= 0 &&
           m_narrative->linesText() != m_editor.panel().text;
}

// The undo keys in the editor: the text typed since it was last written into the report goes first,
// one step of the editor's own history at a time; then the report's changes, as Edit > Undo.
bool InspectPage::historyKeyInEditor(QEvent* event) {
    const int direction = historyKey(event);
    if (direction == 0)
        return false;
    event->accept(); // the editor takes the keys, never a shortcut of the window
    // Accepting the override makes Qt deliver the key as an ordinary press. The work is done on
    // that press, so one key takes one step.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    const bool undo = direction > 0;
    QTextDocument* text = m_narrative->document();
    // Undoing typed text brings the editor back to the report's text, so what it undid is redone from
    // the editor's own history while that history holds it.
    const bool inEditor =
        undo ? narrativeHasUncommittedText() && text->isUndoAvailable() : text->isRedoAvailable();
    // After a word is typed, undo steps back in the memo until its text equals the panel's; the
    // next undo then asks for the report's own.
    if (inEditor) {
        if (undo)
            m_narrative->undo();
        else
            m_narrative->redo();
    } else {
        // True asks for undo, false for redo.
        emit historyRequested(undo);
    }
    return true;
}

// Handles three things: the history keys in the memo, hovering over the memo, and a press beside
// the narratives. Only the history keys are swallowed; the mouse events go on to their widgets.
bool InspectPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_narrative && historyKeyInEditor(event))
        return true;
    // Hovering gives the memo the focus, as the lists do with setFocusOnHover.
    if (watched == m_narrative->viewport() && event->type() == QEvent::MouseMove && !m_narrative->hasFocus())
        m_narrative->setFocus(Qt::MouseFocusReason);
    TzvListView* narratives = list(SectionList::Narratives);
    if (watched == narratives->viewport() && event->type() == QEvent::MouseButtonPress &&
        narratives->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint()) < 0) {
        // The editor is told directly, and the view is cleared under the guard, so the same press
        // is not reported again as a deselected row.
        m_editor.clickedBesideNarratives();
        const QScopedValueRollback syncing(m_syncing, true);
        narratives->selectRow(-1);
    }
    return QWidget::eventFilter(watched, event);
}

void InspectPage::addComponent() {
    // Committing first means the form is prepared from an editor that already has the typed text.
    commitEdits();
    runItemDialog(*m_componentDialog, m_editor.prepareAddComponent(),
                  [this](const ComponentForm& form) { m_editor.addComponent(form); });
}

void InspectPage::editComponent() {
    commitEdits();
    runItemDialog(*m_componentDialog, m_editor.prepareEditComponent(),
                  [this](const ComponentForm& form) { m_editor.editComponent(form); });
}

void InspectPage::deleteComponent() {
    // The typed text belongs to the narrative selected now, so it is written before the deletion
    // can change the selection.
    commitEdits();
    m_editor.deleteComponent();
}

void InspectPage::addNarrative() {
    commitEdits();
    runItemDialog(*m_narrativeDialog, m_editor.prepareAddNarrative(),
                  [this](const NarrativeForm& form) { m_editor.addNarrative(form); });
}

void InspectPage::editNarrative() {
    commitEdits();
    runItemDialog(*m_narrativeDialog, m_editor.prepareEditNarrative(),
                  [this](const NarrativeForm& form) { m_editor.editNarrative(form); });
}

void InspectPage::deleteNarrative() {
    commitEdits();
    m_editor.deleteNarrative();
}

void InspectPage::checkSpelling() {
    // Checks the whole memo on request, whether or not its text was changed, unlike the automatic
    // check in narrativeLeft.
    m_spelling.check(m_narrative, true);
    m_narrative->viewport()->update();
    // The button may have taken the focus; typing can go on in the memo.
    m_narrative->setFocus();
}

// Loads the move dialog with the places open to the selected item, and returns false when there
// are none. moveSelectedItem tests for choices but does not load them, so this must be called
// first for the same list.
bool InspectPage::prepareMove(SectionList which) {
    const auto choices = m_editor.moveChoices(which);
    if (!choices)
        return false;
    m_moveDialog->setChoices(*choices);
    return true;
}

void InspectPage::moveSelectedItem(SectionList which, QPoint pointer) {
    commitEdits();
    // Asked again after the commit, which may have changed the editor's state.
    if (!m_editor.moveChoices(which))
        return;
    // The position depends on the dialog's size, so the size must be settled first.
    m_moveDialog->adjustSize();
    const QScreen* display = screen();
    // The fixed area stands in when the page has no screen, so the position can still be computed.
    const QRect screenArea = display ? display->availableGeometry() : QRect(0, 0, 4096, 4096);
    m_moveDialog->move(
        moveDialogPosition(pointer, m_moveDialog->size(), window()->frameGeometry(), screenArea));
    if (m_moveDialog->exec() != QDialog::Accepted)
        return;
    m_editor.move(which, m_moveDialog->position());
    // The rows have changed places, so the hint and the hot row may no longer belong to what is
    // under the pointer.
    m_hint->clear();
    list(which)->setHotRow(-1);
    list(which)->setFocus(Qt::OtherFocusReason);
}

} // namespace tavistra
