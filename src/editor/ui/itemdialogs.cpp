/*
 * Builds the three dialogs through which a person adds or edits a component, adds or edits a
 * narrative, or moves a list item, together with the First/Last/Before group that all three embed.
 * The component and narrative dialogs are filled by setForm() and read back by form(); Save stores
 * nothing outside the dialog, it only refuses a blank name, runs the spell checks if they are
 * switched on, and accepts. The narrative dialog must get its form before it is shown, because its
 * style boxes are ticked from the stored bits in the show event.
 */
#include "editor/ui/itemdialogs.h"

#include "editor/ui/guardedfields.h"
#include "editor/ui/spellcheck.h"
#include "support/prompter.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// The label has no parent here; the dialog takes ownership when the label is added to its layout.
QLabel* fieldLabel(const QString& text, QWidget* buddy, bool bold = false) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    if (bold) {
        // Works on a copy of the label's font, so family and size stay and only the weight
        // changes.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Hands back the pointer with its own type, so that a widget can be created and named within a
// constructor's initializer list.
template <typename Widget> Widget* named(Widget* widget, const QString& objectName) {
    widget->setObjectName(objectName);
    return widget;
}

// "S&pell Check" on the left, "&Save" and "&Cancel" on the right.
QHBoxLayout* commandRow(QDialog* dialog, const std::function<void()>& spellCheck,
                        const std::function<void()>& save) {
    // The dialog is the context of each connection, so callbacks that capture it are dropped when
    // it is destroyed. Save runs the given function and not accept(), which lets the function
    // refuse and keep the dialog open; Cancel rejects at once. The row belongs to nobody until the
    // caller adds it to a layout.
    auto* row = new QHBoxLayout;
    TzvButton* spell = namedButton(QStringLiteral("btnSpellCheck"), QStringLiteral("S&pell Check"));
    TzvButton* saveButton = namedButton(QStringLiteral("btnSave"), QStringLiteral("&Save"));
    TzvButton* cancel = namedButton(QStringLiteral("btnCancel"), QStringLiteral("&Cancel"));
    saveButton->setDefault(true);
    QObject::connect(spell, &QPushButton::clicked, dialog, spellCheck);
    QObject::connect(saveButton, &QPushButton::clicked, dialog, save);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(spell);
    row->addStretch();
    row->addWidget(saveButton);
    row->addWidget(cancel);
    return row;
}

// Changes the font of the whole widget, not of a selection: the style belongs to the narrative as
// one piece and leaves its text untouched.
void applyStyle(QWidget* memo, const StyleBoxes& boxes) {
    QFont font = memo->font();
    font.setBold(boxes.bold);
    font.setItalic(boxes.italic);
    font.setUnderline(boxes.underline);
    memo->setFont(font);
}

} // namespace

// ---- list position --------------------------------------------------------------------------------------

ListPositionGroup::ListPositionGroup(QWidget* owner, const QString& listName, bool editable)
    : QObject(owner), m_box(new TzvGroupBox(QStringLiteral(" List Position "))),
      m_first(named(new TzvRadioButton(QStringLiteral("First")), QStringLiteral("rbFirst"))),
      m_last(named(new TzvRadioButton(QStringLiteral("Last")), QStringLiteral("rbLast"))),
      m_before(named(new TzvRadioButton(QStringLiteral("Before")), QStringLiteral("rbBefore"))),
      m_siblings(named(new QComboBox, listName)) {
    m_box->setObjectName(QStringLiteral("GroupBox1"));
    m_siblings->setEditable(editable);
    m_siblings->setMinimumWidth(200);
    auto* layout = new QHBoxLayout(m_box);
    // Adding the buttons to this layout makes them children of the box, and radio buttons with the
    // same parent exclude each other. In separate parents, two could be checked at once.
    layout->addWidget(m_first);
    layout->addWidget(m_last);
    layout->addWidget(m_before);
    layout->addWidget(m_siblings, 1);
    // Choosing an entry means "Before" it.
    connect(m_siblings, &QComboBox::activated, m_before, [this] { m_before->setChecked(true); });
}

// Replaces the entries and the choice together. The entries must go in first, since an index can
// only be selected once it exists.
void ListPositionGroup::set(const ListPosition& position, const QStringList& siblings) {
    m_siblings->clear();
    m_siblings->addItems(siblings);
    // A filled combo box selects its first entry by itself, so the index is always set explicitly.
    // With three siblings, 2 selects the third and 3 becomes -1, no selection. This sends no
    // activated signal, so it does not switch the group to "Before".
    m_siblings->setCurrentIndex(position.sibling < siblings.size() ? position.sibling : -1);
    setKind(position.kind);
}

// Moves only the radio button; the selected sibling stays as it was.
void ListPositionGroup::setKind(ListPosition::Kind kind) {
    switch (kind) {
    case ListPosition::Kind::First:
        m_first->setChecked(true);
        break;
    case ListPosition::Kind::Before:
        m_before->setChecked(true);
        break;
    case ListPosition::Kind::Last:
        m_last->setChecked(true);
        break;
    }
}

// When neither First nor Before is checked, the kind keeps the value a new ListPosition starts
// with. The sibling is filled in for every kind and can be -1, so a caller looks at the kind first
// and must be ready for -1.
ListPosition ListPositionGroup::position() const {
    ListPosition position;
    if (m_first->isChecked())
        position.kind = ListPosition::Kind::First;
    else if (m_before->isChecked())
        position.kind = ListPosition::Kind::Before;
    // Typing alone does not move the index, so in an editable box it can still point at the entry
    // picked earlier. With entries A, B and C and index 0, typing C gives 2 and typing X gives -1.
    // While the text still matches the picked entry the index is kept, which matters when two
    // entries have the same name.
    position.sibling = m_siblings->currentIndex();
    // A typed name counts only when it is one of the entries.
    if (m_siblings->isEditable() && m_siblings->itemText(position.sibling) != m_siblings->currentText())
        position.sibling =
            m_siblings->findText(m_siblings->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return position;
}

// ---- component dialog -------------------------------------------------------------------------------------

TfrmNewComponent::TfrmNewComponent(Prompter& prompter, SpellCheck& spelling,
                                   AutoSpellCheckFlag autoSpellCheck, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_spelling(spelling),
      m_autoSpellCheck(std::move(autoSpellCheck)),
      m_name(named(new TzvEdit, QStringLiteral("edtNewComponent"))),
      m_system(named(new TzvEdit, QStringLiteral("edtSystem"))),
      m_required(named(new TzvCheckBox(QStringLiteral("Required")), QStringLiteral("edtRequired"))),
      m_position(new ListPositionGroup(this, QStringLiteral("cbComponents"), false)),
      m_hint(named(new GuardedMemo(prompter), QStringLiteral("edtHint"))) {
    setObjectName(QStringLiteral("TfrmNewComponent"));
    setWindowTitle(QStringLiteral("Add New Component"));
    refuseAngleBrackets(m_name, prompter);
    refuseAngleBrackets(m_system, prompter);

    auto* layout = new QGridLayout(this);
    layout->addWidget(fieldLabel(QStringLiteral("New Component Name"), m_name, true), 0, 0);
    layout->addWidget(m_name, 1, 0, 1, 2);
    layout->addWidget(fieldLabel(QStringLiteral("System"), m_system), 2, 0);
    layout->addWidget(m_system, 3, 0);
    layout->addWidget(m_required, 3, 1);
    layout->addWidget(m_position->box(), 4, 0, 1, 2);
    layout->addWidget(fieldLabel(QStringLiteral("Hint"), m_hint), 5, 0);
    layout->addWidget(m_hint, 6, 0, 1, 2);
    layout->addLayout(commandRow(
                          this, [this] { spellCheck(); }, [this] { save(); }),
                      7, 0, 1, 2);
    resize(460, 360);
}

// Overwrites every input, so nothing remains from an earlier use of the dialog.
void TfrmNewComponent::setForm(const ComponentForm& form) {
    m_name->setText(form.name);
    m_system->setText(form.system);
    m_required->setChecked(form.required);
    m_hint->setLinesText(form.hint);
    m_position->set(form.position, form.siblings);
    // Disabling the box also disables the buttons and the list inside it, yet form() can still
    // read their values.
    m_position->box()->setEnabled(form.positionEnabled);
}

// Reads the widgets as they are now, whether the dialog was saved or cancelled, so the caller must
// check the dialog's result first. The siblings are not filled in.
ComponentForm TfrmNewComponent::form() const {
    ComponentForm form;
    form.name = m_name->text();
    form.system = m_system->text();
    form.required = m_required->isChecked();
    form.hint = m_hint->linesText();
    form.position = m_position->position();
    form.positionEnabled = m_position->box()->isEnabled();
    return form;
}

void TfrmNewComponent::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_hint->setMargin(3);
    // A dialog shown again would otherwise keep the focus on the field that had it last.
    m_name->setFocus();
}

// A blank name leaves the dialog open with all input kept. The spell checks run before accept(),
// so a correction made in them is part of what form() returns afterwards; their outcome does not
// hold up the save.
void TfrmNewComponent::save() {
    if (isBlankName(m_name->text())) {
        m_prompter.info(QStringLiteral("Add Component"), QStringLiteral("Component name cannot be blank?"));
        return;
    }
    // The flag may be empty, which means no automatic check. It is asked at each save, so a
    // changed setting takes effect without building the dialog anew.
    if (m_autoSpellCheck && m_autoSpellCheck()) {
        m_spelling.check(m_name, false);
        m_spelling.check(m_system, false);
        m_spelling.check(m_hint, false);
    }
    accept();
}

// Runs whatever the automatic setting says and leaves the dialog open. Only the last field passes
// true, whereas save() passes false for all of them.
void TfrmNewComponent::spellCheck() {
    m_spelling.check(m_name, false);
    m_spelling.check(m_system, false);
    m_spelling.check(m_hint, true);
}

// ---- narrative dialog -------------------------------------------------------------------------------------

TfrmNarrative::TfrmNarrative(Prompter& prompter, SpellCheck& spelling, AutoSpellCheckFlag autoSpellCheck,
                             QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_spelling(spelling),
      m_autoSpellCheck(std::move(autoSpellCheck)),
      m_name(named(new TzvEdit, QStringLiteral("edtNewNarrative"))),
      m_checkedByDefault(
          named(new TzvCheckBox(QStringLiteral("Checked by default")), QStringLiteral("edtChkByDefault"))),
      m_position(new ListPositionGroup(this, QStringLiteral("cbNarrative"), false)),
      m_hint(named(new TzvEdit, QStringLiteral("edtHint"))),
      m_bold(named(new TzvCheckBox(QStringLiteral("Bold")), QStringLiteral("edtBold"))),
      m_italic(named(new TzvCheckBox(QStringLiteral("Italic")), QStringLiteral("edtItalic"))),
      m_underline(named(new TzvCheckBox(QStringLiteral("Underline")), QStringLiteral("edtUnderline"))),
      m_memo(named(new GuardedMemo(prompter), QStringLiteral("Memo"))) {
    setObjectName(QStringLiteral("TfrmNarrative"));
    setWindowTitle(QStringLiteral("Add New Narrative"));
    refuseAngleBrackets(m_name, prompter);
    refuseAngleBrackets(m_hint, prompter);
    // Only the narrative text is given to watch(); the name and hint are checked just by the calls
    // in save() and spellCheck().
    m_spelling.watch(m_memo);

    auto* styles = new QHBoxLayout;
    for (TzvCheckBox* box : {m_bold, m_italic, m_underline}) {
        styles->addWidget(box);
        // Listens to toggled rather than clicked, so the memo also follows boxes that showEvent()
        // sets from code.
        connect(box, &QCheckBox::toggled, this, &TfrmNarrative::restyle);
    }
    styles->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(fieldLabel(QStringLiteral("New Narrative Name"), m_name, true), 0, 0);
    layout->addWidget(m_name, 1, 0);
    layout->addWidget(m_checkedByDefault, 1, 1);
    layout->addWidget(m_position->box(), 2, 0, 1, 2);
    layout->addWidget(fieldLabel(QStringLiteral("Hint"), m_hint), 3, 0);
    layout->addWidget(m_hint, 4, 0, 1, 2);
    layout->addLayout(styles, 5, 0, 1, 2);
    layout->addWidget(fieldLabel(QStringLiteral("Narrative"), m_memo), 6, 0);
    layout->addWidget(m_memo, 7, 0, 1, 2);
    layout->addLayout(commandRow(
                          this, [this] { spellCheck(); }, [this] { save(); }),
                      8, 0, 1, 2);
    resize(520, 460);
}

// Call this before the dialog is shown: the style goes only into m_styleBits, and the boxes take
// it over in showEvent().
void TfrmNarrative::setForm(const NarrativeForm& form) {
    m_name->setText(form.name);
    m_checkedByDefault->setChecked(form.checkedByDefault);
    m_hint->setText(form.hint);
    m_memo->setLinesText(form.text);
    m_position->set(form.position, form.siblings);
    m_position->box()->setEnabled(form.positionEnabled);
    m_styleBits = form.style;
}

// The texts come straight from the widgets, but the style comes from m_styleBits. Ticks changed
// without a successful save() are therefore not in the result, and a stored value such as 9, which
// ticks no box, is returned unchanged until then.
NarrativeForm TfrmNarrative::form() const {
    NarrativeForm form;
    form.name = m_name->text();
    form.checkedByDefault = m_checkedByDefault->isChecked();
    form.hint = m_hint->text();
    form.text = m_memo->linesText();
    form.style = m_styleBits;
    form.position = m_position->position();
    form.positionEnabled = m_position->box()->isEnabled();
    return form;
}

void TfrmNarrative::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The boxes show the stored style; a value outside 0 to 7 ticks none.
    for (TzvCheckBox* box : {m_bold, m_italic, m_underline})
        box->setChecked(false);
    const StyleBoxes boxes = StyleBoxes::fromBits(m_styleBits);
    m_bold->setChecked(boxes.bold);
    m_italic->setChecked(boxes.italic);
    m_underline->setChecked(boxes.underline);
    // A box sends toggled only when its state changes. If all boxes were clear and stay clear, no
    // signal arrives, so the memo's font is set here in any case.
    restyle();
    m_name->setFocus();
}

// The three values are matched by position, so their order must remain bold, italic, underline; a
// swap would still compile.
void TfrmNarrative::restyle() {
    applyStyle(m_memo, {m_bold->isChecked(), m_italic->isChecked(), m_underline->isChecked()});
}

void TfrmNarrative::save() {
    if (isBlankName(m_name->text())) {
        m_prompter.info(QStringLiteral("Add Narrative"), QStringLiteral("Narrative name cannot be blank?"));
        return;
    }
    if (m_autoSpellCheck && m_autoSpellCheck()) {
        m_spelling.check(m_name, false);
        m_spelling.check(m_hint, false);
        m_spelling.check(m_memo, false);
    }
    // The ticks become the stored style only here, past the blank-name test and before accept(),
    // so form() has them once the dialog has closed.
    m_styleBits = StyleBoxes{m_bold->isChecked(), m_italic->isChecked(), m_underline->isChecked()}.bits();
    restyle();
    accept();
}

void TfrmNarrative::spellCheck() {
    m_spelling.check(m_name, false);
    m_spelling.check(m_hint, false);
    m_spelling.check(m_memo, true);
}

// ---- move dialog
// --------------------------------------------------------------------------------------------

TfrmMove::TfrmMove(QWidget* parent)
    : QDialog(parent), m_position(new ListPositionGroup(this, QStringLiteral("cbComponents"), true)) {
    setObjectName(QStringLiteral("TfrmMove"));
    setWindowTitle(QStringLiteral("Move Item"));
    auto* text =
        new QLabel(QStringLiteral("Select the position in which to move the highlighted list item."));
    text->setWordWrap(true);
    auto* moveButton = namedButton(QStringLiteral("btnMove"), QStringLiteral("&Move"));
    auto* cancel = namedButton(QStringLiteral("btnCancel"), QStringLiteral("&Cancel"));
    moveButton->setDefault(true);
    // Move accepts without any test of its own; a typed name is matched against the entries only
    // when the position is read.
    connect(moveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(moveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_position->box());
    layout->addLayout(buttons);
    resize(420, 160);
}

// The first name is preselected, so switching to "Before" has an entry ready; an empty list gets
// -1.
void TfrmMove::setChoices(const QStringList& names) {
    m_position->set({ListPosition::Kind::Last, names.isEmpty() ? -1 : 0}, names);
}

// Resets only the radio button; the names and the entry selected among them stay as they were.
void TfrmMove::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The choice starts at "Last" each time.
    m_position->setKind(ListPosition::Kind::Last);
}

} // namespace tavistra
