/*
 * Shows the contacts of one store in a filtered, sorted list beside a panel of detail controls,
 * and edits them in place. Each list row carries its contact's position in the store. Selecting a
 * row makes that contact current and fills the controls; leaving a control writes its text into
 * the current contact. m_current and m_currentRow must therefore stay in step with the list, or an
 * edit lands in the wrong contact. The file is read by loadStore and written by done.
 */
#include "tools/ui/addressbookdialog.h"

#include "store/contacts.h"
#include "store/preferences.h"
#include "store/vocabularies.h"
#include "support/error.h"
#include "support/prompter.h"
#include "support/ui/keyfilters.h"
#include "support/ui/listtext.h"
#include "support/ui/zvlistview.h"
#include "tools/addressbook.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// Property that holds a control's tag: its key in m_controls and the number that picks the contact
// field it edits.
const char* const kTag = "Tag";

// A missing property reads as 0, which is the salutation's tag, so eventFilter and done check
// isValid before they store a control.
int tagOf(const QObject* control) {
    return control->property(kTag).toInt();
}

} // namespace

TfrmAddrBook::TfrmAddrBook(TzvContacts& contacts, QString contactsFile, const TzvConfig& preferences,
                           Prompter& prompter, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_contacts(contacts), m_file(std::move(contactsFile)), m_preferences(preferences),
      m_prompter(prompter), m_desktop(desktop) {
    setObjectName(QStringLiteral("frmAddrBook"));
    setWindowTitle(addressbook::kCaption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildLayout();
}

// No contact is current before the store is emptied, so a field that loses the focus later cannot
// write an old text into it, even when the read throws.
void TfrmAddrBook::loadStore() {
    m_current = -1;
    m_contacts.clear();
    m_contacts.loadFromFile(m_file);
}

// ---- layout -------------------------------------------------------------------------------------------

void TfrmAddrBook::buildLayout() {
    m_filter = new QComboBox;
    m_filter->setObjectName(QStringLiteral("edtSelectCategory"));
    m_filter->addItems(addressbook::categoryFilters());
    // Connected after the entries are added: the first entry changes the current index, and
    // refreshContactList would then run before m_list exists.
    connect(m_filter, &QComboBox::currentIndexChanged, this, &TfrmAddrBook::refreshContactList);

    m_list = new TzvListView;
    m_list->setObjectName(QStringLiteral("zvListView1"));
    m_list->addColumn(QString(), 200);
    m_list->setShowColumnHeaders(false);
    m_list->setOwnerDraw(true);
    m_list->setEmptyMsg(addressbook::kEmptyList);
    m_list->setShowEmptyMsg(true);
    m_list->setTrackHotRow(true);
    m_list->setFocusOnHover(true);
    m_list->setAutoSizeLastColumn(true);
    m_list->setMinimumWidth(200);
    connect(m_list, &TzvListView::rowSelected, this, &TfrmAddrBook::rowSelected);

    auto* add = new QPushButton(QStringLiteral("&Add"));
    add->setObjectName(QStringLiteral("btnAddContact"));
    connect(add, &QPushButton::clicked, this, &TfrmAddrBook::addContact);
    auto* remove = new QPushButton(QStringLiteral("&Delete"));
    remove->setObjectName(QStringLiteral("btnDeleteContact"));
    connect(remove, &QPushButton::clicked, this, &TfrmAddrBook::deleteContact);
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* left = new QVBoxLayout;
    left->addWidget(m_filter);
    left->addWidget(m_list, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    left->addLayout(listButtons);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close);
    auto* right = new QVBoxLayout;
    right->addWidget(detailPanel(), 1);
    right->addLayout(closeRow);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    resize(720, 560);
}

// Builds the controls with tags 0 to 18. The tags must agree with addressbook::fieldOfTag and
// storeField, and 0, 4, 15 and 17 are also written as plain numbers in other methods.
QWidget* TfrmAddrBook::detailPanel() {
    auto* panel = new QWidget;
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Salutation:"),
                 comboBox(QStringLiteral("edtSalute"), 0, salutations(), true));
    form->addRow(QStringLiteral("First Name:"), lineEdit(QStringLiteral("edtFirstName"), 1));
    form->addRow(QStringLiteral("Last Name:"), lineEdit(QStringLiteral("edtLastName"), 2));
    form->addRow(QStringLiteral("Display Name:"), lineEdit(QStringLiteral("edtDisplayName"), 3));
    form->addRow(QStringLiteral("Category:"),
                 comboBox(QStringLiteral("edtCategory"), 4, addressbook::categories(), false));
    form->addRow(QStringLiteral("Title:"), lineEdit(QStringLiteral("edtTitle"), 5));
    form->addRow(QStringLiteral("Company:"), lineEdit(QStringLiteral("edtCompany"), 6));
    form->addRow(QStringLiteral("Phone:"), lineEdit(QStringLiteral("edtPhone"), 7));
    form->addRow(QStringLiteral("Cell:"), lineEdit(QStringLiteral("edtCell"), 8));
    form->addRow(QStringLiteral("Fax:"), lineEdit(QStringLiteral("edtFax"), 9));
    form->addRow(QStringLiteral("E-mail:"), lineEdit(QStringLiteral("edtEmail"), 10));
    form->addRow(QStringLiteral("Website:"), lineEdit(QStringLiteral("edtWebsite"), 11));
    form->addRow(QStringLiteral("Address:"), lineEdit(QStringLiteral("edtAddr1"), 12));
    form->addRow(QString(), lineEdit(QStringLiteral("edtAddr2"), 13));
    form->addRow(QStringLiteral("City:"), lineEdit(QStringLiteral("edtCity"), 14));
    form->addRow(QStringLiteral("State/Province:"),
                 comboBox(QStringLiteral("edtState"), 15, stateList(), false));
    form->addRow(QStringLiteral("Zip/Postal Code:"), lineEdit(QStringLiteral("edtZip"), 16));
    form->addRow(QStringLiteral("Country:"),
                 comboBox(QStringLiteral("edtCountry"), 17, countryList(), false));
    auto* note = new QPlainTextEdit;
    note->setObjectName(QStringLiteral("edtNote"));
    note->setProperty(kTag, 18);
    note->setTabChangesFocus(true);
    note->installEventFilter(this);
    m_controls.insert(18, note);
    form->addRow(QStringLiteral("Notes:"), note);

    // The controls are looked up by tag, so the key filters can be installed only after the rows
    // above have filled m_controls.
    for (int tag : {7, 8, 9})
        KeyFilter::install(m_controls.value(tag), KeyFilter::PhoneBeep, nullptr, &m_desktop);
    KeyFilter::install(m_controls.value(16), KeyFilter::Capitals);
    return panel;
}

QLineEdit* TfrmAddrBook::lineEdit(const QString& name, int tag) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setProperty(kTag, tag);
    edit->installEventFilter(this);
    m_controls.insert(tag, edit);
    return edit;
}

QComboBox* TfrmAddrBook::comboBox(const QString& name, int tag, const QStringList& entries, bool editable) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setProperty(kTag, tag);
    combo->setEditable(editable);
    combo->addItems(entries);
    combo->setMaxVisibleItems(20);
    combo->installEventFilter(this);
    // The line edit inside an editable list carries no tag; eventFilter goes from it to the list
    // that does.
    if (editable)
        combo->lineEdit()->installEventFilter(this);
    // A choice made in the list is stored at once: the drop-down keeps the focus while it is used.
    connect(combo, &QComboBox::activated, this, [this, combo] { storeControl(combo); });
    m_controls.insert(tag, combo);
    return combo;
}

// ---- the controls' texts ------------------------------------------------------------------------------

QString TfrmAddrBook::controlText(QWidget* control) const {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText();
    return {};
}

// Shows a text without storing it. Storing hangs on FocusOut and on QComboBox::activated, which Qt
// sends only for the user's own choice, so filling the panel does not change a contact.
void TfrmAddrBook::setControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        setListText(combo, text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(text);
}

// Empties every control, then sets the four that have a default. addContact reads three of these
// defaults back from the controls.
void TfrmAddrBook::clearContactFields() {
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        setControlText(it.value(), QString());
    setControlText(m_controls.value(0), QStringLiteral("Mr."));
    setControlText(m_controls.value(4), addressbook::categories().first());
    setControlText(m_controls.value(15), m_preferences.text(u"DefaultProvince"));
    setControlText(m_controls.value(17), m_preferences.text(u"DefaultCountry"));
}

// ---- list ---------------------------------------------------------------------------------------------

void TfrmAddrBook::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example after minimising; refilling
    // then would lose the selection.
    if (!event->spontaneous())
        refreshContactList();
}

// Rebuilds the list for the chosen category and makes its first row current. With no rows the
// fields stay at their defaults and no contact is current, so storeControl ignores edits.
void TfrmAddrBook::refreshContactList() {
    clearContactFields();
    m_current = -1;
    m_currentRow = -1;
    {
        // Blocked so that rowSelected does not run on a half-filled list.
        const QSignalBlocker block(m_list);
        m_list->clear();
        // The position is an index into the store, not into the filtered rows: if the filter gives
        // 2 and 5, the two rows carry 2 and 5 as their data.
        for (int position : addressbook::filteredPositions(m_contacts, m_filter->currentText()))
            m_list->addRow({m_contacts.item(position).DisplayName}, position);
    }
    if (m_list->rowCount() == 0)
        return;
    // An empty list returns above, so the first filling that has rows is the one that chooses
    // column 0.
    if (!m_sortedOnce)
        m_list->sortList(0, true);
    else
        m_list->resort();
    m_sortedOnce = true;
    selectRow(0);
}

// Selects the row and makes its contact current. A caller that needs the contact loaded again
// first sets m_currentRow to -1, so that the check below cannot take the row as done.
void TfrmAddrBook::selectRow(int row) {
    m_list->selectRow(row);
    m_list->setFocus();
    // Selecting a row that is selected already sends no signal; its contact is current all the same.
    if (row >= 0 && m_currentRow != row)
        rowSelected(row, true);
}

// Losing the selection is ignored, so the last contact stays current.
void TfrmAddrBook::rowSelected(int row, bool selected) {
    if (!selected || row < 0 || row >= m_list->rowCount())
        return;
    m_currentRow = row;
    loadContact(m_list->rows().rowData(row).toInt());
}

// The position must exist in the store. Each control's tag picks the member to show: tag 2, the
// last name's control, gets the field that fieldOfTag(2) points to.
void TfrmAddrBook::loadContact(int position) {
    m_current = position;
    const TzvContacts::TItem& contact = m_contacts.item(position);
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        setControlText(it.value(), contact.*addressbook::fieldOfTag(it.key()));
}

void TfrmAddrBook::addContact() {
    clearContactFields();
    TzvContacts::TItem& contact = m_contacts.add();
    // The new contact is the last one: with 5 contacts before, its position is 5.
    const int position = m_contacts.count() - 1;
    contact.Salute = QStringLiteral("Mr.");
    contact.DisplayName = addressbook::kNewContact;
    // clearContactFields has just put the defaults into these controls, so the contact starts with
    // what the panel shows.
    contact.Category = controlText(m_controls.value(4));
    contact.State = controlText(m_controls.value(15));
    contact.Country = controlText(m_controls.value(17));
    setControlText(m_controls.value(addressbook::kDisplayNameTag), contact.DisplayName);
    int row = 0;
    {
        const QSignalBlocker block(m_list);
        row = m_list->addRow({contact.DisplayName}, position);
    }
    // Set by hand because the list's signals are blocked. It must come before setFocus below,
    // since a field that loses the focus is stored in the current contact.
    m_current = position;
    m_currentRow = row;
    {
        const QSignalBlocker block(m_list);
        m_list->selectRow(row);
    }
    m_list->scrollTo(m_list->model()->index(row, 0));
    m_controls.value(0)->setFocus();
}

void TfrmAddrBook::deleteContact() {
    const int row = m_list->selectedRow();
    if (row < 0)
        return;
    if (!m_prompter.askYes(QStringLiteral("Delete Contact"),
                           QStringLiteral("Are you sure you want to delete this contact?  ")))
        return;
    // Removal moves the later contacts down: once position 3 is gone, the former 4 is 3. The
    // positions kept in the rows are then stale, so the list is rebuilt at once.
    m_contacts.removeAt(m_list->rows().rowData(row).toInt());
    refreshContactList();
    const int next = addressbook::rowAfterDelete(row, m_list->rowCount());
    if (next < 0) {
        m_current = -1;
        m_currentRow = -1;
        return;
    }
    // refreshContactList has already made row 0 current. Resetting the row makes selectRow load
    // the contact even when the next row is 0 as well.
    m_currentRow = -1;
    selectRow(next);
}

// ---- leaving a field and closing ------------------------------------------------------------------------

bool TfrmAddrBook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        QWidget* control = qobject_cast<QWidget*>(watched);
        // An editable list's own line edit stands for the list.
        if (control && !control->property(kTag).isValid() &&
            qobject_cast<QComboBox*>(control->parentWidget()))
            control = control->parentWidget();
        if (control && control->property(kTag).isValid())
            storeControl(control);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddrBook::storeControl(QWidget* control) {
    // Nothing is current after a refresh that found no rows, and a text typed then has no contact
    // to go to.
    if (m_current < 0 || m_current >= m_contacts.count())
        return;
    TzvContacts::TItem& contact = m_contacts.item(m_current);
    const int tag = tagOf(control);
    // Storing one field can rebuild the display name. Its control and the list row then have to
    // follow, although the user did not touch them.
    const bool rebuilt = addressbook::storeField(contact, tag, controlText(control));
    if (rebuilt)
        setControlText(m_controls.value(addressbook::kDisplayNameTag), contact.DisplayName);
    if ((rebuilt || tag == addressbook::kDisplayNameTag) && m_currentRow >= 0 &&
        m_currentRow < m_list->rowCount())
        m_list->rows().setText(m_currentRow, 0, contact.DisplayName);
}

// QDialog's accept and reject both end here, so Escape and the close box save just as "&Close"
// does.
void TfrmAddrBook::done(int result) {
    // The field being edited is stored before the store is written.
    if (QWidget* focused = focusWidget()) {
        // Takes the same step from an inner line edit to its list as eventFilter. The focused
        // control has had no FocusOut yet, so its last edits are still only on the screen.
        QWidget* control = focused;
        if (!control->property(kTag).isValid() && qobject_cast<QComboBox*>(control->parentWidget()))
            control = control->parentWidget();
        if (control->property(kTag).isValid())
            storeControl(control);
    }
    try {
        m_contacts.saveToFile(m_file);
    } catch (const Error& error) {
        m_prompter.error(addressbook::kCaption, error.message());
        // Without QDialog::done the window stays up. The edits remain in the store, so closing
        // again repeats the write.
        return;
    }
    QDialog::done(result);
}

} // namespace tavistra
