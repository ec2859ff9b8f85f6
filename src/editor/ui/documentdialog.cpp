/*
 * Edits one document entry in a modal form that is made once and can be shown many times. A
 * prepare call loads the fields and sets the mode, exec() shows them, and save() collects them
 * with entry() and gives them to the documents editor. The file field is ruled by m_form, which is
 * told of each change of reference and each chosen file and answers with the text to show and
 * whether it may be edited. Opening the dialog without preparing it would show whatever the last
 * use left behind.
 */
#include "editor/ui/documentdialog.h"

#include "editor/ui/guardedfields.h"
#include "support/dialogfolders.h"
#include "support/prompter.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvedit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace tavistra {

namespace {

// Hands the widget back so that it can be created and named inside the constructor's initializer
// list.
template <typename Widget> Widget* named(Widget* widget, const char* objectName) {
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

QString chooseFile(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Document File"), folder,
                                        QStringLiteral("Documents (*.pdf *.doc *.docx *.odt *.rtf *.txt "
                                                       "*.htm *.html);;All files (*)"));
}

} // namespace

TfrmDocument::TfrmDocument(DocumentsEditor& editor, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_chooser(chooseFile), m_title(named(new TzvEdit, "edtTitle")),
      m_checkByDefault(named(new TzvCheckBox(QStringLiteral("Checked by default")), "edtCheckByDefault")),
      m_topic(named(new TzvEdit, "edtTopic")), m_reference(named(new QComboBox, "edtReference")),
      m_file(named(new TzvEdit, "edtFile")),
      m_browse(named(new TzvButton(QStringLiteral("...")), "btnBrowse")),
      m_publisher(named(new TzvEdit, "edtPublisher")), m_isbn(named(new TzvEdit, "edtISBN")),
      m_cost(named(new TzvEdit, "edtCost")), m_website(named(new TzvEdit, "edtWebsite")) {
    setObjectName(QStringLiteral("TfrmDocument"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_reference->addItems(documentReferences());
    for (TzvEdit* edit : {m_title, m_topic, m_file, m_publisher, m_isbn, m_cost, m_website}) {
        refuseAngleBrackets(edit, prompter);
        edit->setMinimumWidth(180);
    }
    m_title->setMinimumWidth(380);
    m_browse->setFixedWidth(28);

    // The fields were created without a parent; adding them to this layout, directly or through a
    // nested row, makes the dialog their owner.
    auto* layout = new QGridLayout(this);
    const auto label = [layout](const QString& text, QWidget* buddy, int row, int column) {
        auto* caption = new QLabel(text);
        caption->setBuddy(buddy);
        layout->addWidget(caption, row, column);
    };
    label(QStringLiteral("Document Title"), m_title, 0, 0);
    layout->addWidget(m_title, 1, 0, 1, 2);
    layout->addWidget(m_checkByDefault, 1, 2);
    label(QStringLiteral("Topic"), m_topic, 2, 0);
    label(QStringLiteral("Reference"), m_reference, 2, 1);
    layout->addWidget(m_topic, 3, 0);
    layout->addWidget(m_reference, 3, 1);
    label(QStringLiteral("File"), m_file, 4, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(2);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    layout->addLayout(fileRow, 5, 0, 1, 3);
    label(QStringLiteral("Publisher"), m_publisher, 6, 0);
    label(QStringLiteral("ISBN / Document Number"), m_isbn, 6, 1);
    layout->addWidget(m_publisher, 7, 0);
    layout->addWidget(m_isbn, 7, 1, 1, 2);
    label(QStringLiteral("Cost"), m_cost, 8, 0);
    label(QStringLiteral("Website"), m_website, 8, 1);
    layout->addWidget(m_cost, 9, 0);
    layout->addWidget(m_website, 9, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* saveButton = named(new TzvButton(QStringLiteral("&Save")), "btnSave");
    auto* cancel = named(new TzvButton(QStringLiteral("&Cancel")), "btnCancel");
    saveButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 10, 0, 1, 3);
    // Ties the window to the layout's size hint, so the person cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(saveButton, &QPushButton::clicked, this, &TfrmDocument::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &TfrmDocument::browse);
    // Connected after the combo box was filled: adding the first items selects one and emits this
    // signal, which would otherwise run referenceChanged() during construction.
    connect(m_reference, &QComboBox::currentIndexChanged, this, &TfrmDocument::referenceChanged);
}

void TfrmDocument::reset(const DocumentEntry& entry, DocumentForm::Mode mode) {
    // Setting the reference below would otherwise call referenceChanged() with the file text of
    // the previous entry, before m_form has been started for the new one.
    const QSignalBlocker blocker(m_reference);
    m_title->setText(entry.title);
    m_checkByDefault->setChecked(entry.checked);
    m_topic->setText(entry.topic);
    // A reference that is not in the list gives index -1, which leaves the combo box without a
    // selection.
    m_reference->setCurrentIndex(documentReferences().indexOf(entry.reference));
    m_publisher->setText(entry.publisher);
    m_isbn->setText(entry.isbn);
    m_cost->setText(entry.cost);
    m_website->setText(entry.website);
    // The form decides from the mode and the stored file what the file field shows, so this is the
    // one field not copied straight from the entry.
    showFileField(m_form.start(mode, entry.file));
    setWindowTitle(mode == DocumentForm::Mode::Add ? QStringLiteral("Add Document")
                                                   : QStringLiteral("Update Document"));
}

void TfrmDocument::prepareAdd() {
    m_row = -1;
    reset(DocumentEntry(), DocumentForm::Mode::Add);
}

// The row is an index into the editor's rows and must be valid. It is kept for save(), so the rows
// must not be reordered or refilled while the dialog is open.
void TfrmDocument::prepareUpdate(int row) {
    m_row = row;
    reset(readDocumentEntry(m_editor.rows().at(row).element), DocumentForm::Mode::Update);
}

bool TfrmDocument::runAdd() {
    prepareAdd();
    return exec() == QDialog::Accepted;
}

bool TfrmDocument::runUpdate(int row) {
    prepareUpdate(row);
    return exec() == QDialog::Accepted;
}

void TfrmDocument::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base class, which may place the dialog itself. In a 1920 by 1040 area
    // starting at 0,0, a 400 by 300 dialog has its top left corner moved to 959 - 199 = 760 and
    // 519 - 149 = 370.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_title->setFocus();
}

void TfrmDocument::showFileField(const DocumentForm::FileField& field) {
    m_file->setText(field.text);
    m_file->setEnabled(field.enabled);
    m_browse->setEnabled(field.enabled);
}

// Passes on the file text as it stands, typed changes included, and shows whatever text and
// enabled state the form returns.
void TfrmDocument::referenceChanged() {
    showFileField(m_form.referenceChanged(m_reference->currentText(), m_file->text()));
}

DocumentEntry TfrmDocument::entry() const {
    DocumentEntry entry;
    entry.reference = m_reference->currentText();
    entry.checked = m_checkByDefault->isChecked();
    entry.title = m_title->text();
    entry.topic = m_topic->text();
    entry.publisher = m_publisher->text();
    entry.isbn = m_isbn->text();
    entry.cost = m_cost->text();
    entry.website = m_website->text();
    entry.file = m_file->text();
    return entry;
}

void TfrmDocument::browse() {
    const QString chosen =
        m_chooser(this, dialogStartFolder(m_browseFolder, {QStandardPaths::DocumentsLocation}));
    if (chosen.isEmpty())
        return;
    // Remembered before the file is checked, so even a refused file moves the next start folder.
    // Cancelling changes nothing.
    m_browseFolder = QFileInfo(chosen).absolutePath();
    if (!m_editor.checkFile(chosen))
        return;
    // The field and the form must both learn of the file, as the form answers later changes of
    // reference.
    m_file->setText(chosen);
    m_form.fileChosen(chosen);
}

// Closes the dialog through accept(), which is what makes runAdd() and runUpdate() return true.
// When adding fails, the dialog stays open with its fields untouched so the person can correct
// them; an update closes it in any case.
void TfrmDocument::save() {
    if (m_form.mode() == DocumentForm::Mode::Add) {
        if (!m_editor.add(entry()))
            return;
    } else {
        m_editor.update(m_row, entry());
    }
    accept();
}

} // namespace tavistra
