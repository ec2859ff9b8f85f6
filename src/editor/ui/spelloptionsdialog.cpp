/*
 * Lets the user edit the checker's settings in widgets that act as a working copy. fill() copies
 * the options and custom words into them at the end of construction, and accept() copies them
 * back; nothing done in between reaches the checker, so the inherited reject() is enough for
 * Cancel. Errors thrown while storing are shown as a message, and the dialog closes all the same.
 * The checker and the prompter are held by reference and must outlive the dialog.
 */
#include "editor/ui/spelloptionsdialog.h"

#include "editor/spellchecker.h"
#include "support/error.h"
#include "support/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavistra {

namespace {

const QString kCaption = QStringLiteral("Configure Spell Check");

QCheckBox* checkBox(const char* objectName, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

} // namespace

SpellOptionsDialog::SpellOptionsDialog(SpellChecker& checker, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_checker(checker), m_prompter(prompter), m_dictionary(new QComboBox),
      m_ignoreWithDigits(checkBox("chkIgnoreDigits", QStringLiteral("Ignore words with &numbers"))),
      m_ignoreCapitals(checkBox("chkIgnoreCapitals", QStringLiteral("Ignore words in &UPPERCASE"))),
      m_ignoreAddresses(
          checkBox("chkIgnoreAddresses", QStringLiteral("Ignore &Internet and e-mail addresses"))),
      m_customWords(new QPlainTextEdit) {
    setObjectName(QStringLiteral("frmSpellOptions"));
    setWindowTitle(kCaption);
    m_dictionary->setObjectName(QStringLiteral("cboDictionary"));
    m_customWords->setObjectName(QStringLiteral("edtCustomWords"));
    m_customWords->setPlaceholderText(QStringLiteral("One word a line"));

    auto* dictionaryRow = new QFormLayout;
    dictionaryRow->addRow(QStringLiteral("&Dictionary:"), m_dictionary);

    auto* custom = new QGroupBox(QStringLiteral("Custom dictionary"));
    auto* customLayout = new QHBoxLayout(custom);
    customLayout->addWidget(m_customWords, 1);
    auto* clear = new QPushButton(QStringLiteral("C&lear"));
    clear->setObjectName(QStringLiteral("btnClear"));
    // Push buttons in a dialog are auto-default unless told otherwise, which would make Clear a
    // candidate for Enter.
    clear->setAutoDefault(false);
    auto* customButtons = new QVBoxLayout;
    customButtons->addWidget(clear);
    customButtons->addStretch();
    customLayout->addLayout(customButtons);
    // Empties only the box on screen; the stored words change when OK is pressed.
    connect(clear, &QPushButton::clicked, m_customWords, &QPlainTextEdit::clear);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &SpellOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SpellOptionsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dictionaryRow);
    layout->addWidget(m_ignoreWithDigits);
    layout->addWidget(m_ignoreCapitals);
    layout->addWidget(m_ignoreAddresses);
    layout->addWidget(custom, 1);
    layout->addWidget(buttons);
    resize(420, 380);
    // Called once: addItems() in fill() appends, so a second call would list the dictionaries
    // twice.
    fill();
}

void SpellOptionsDialog::fill() {
    const SpellOptions& options = m_checker.options();
    QStringList dictionaries = m_checker.installedDictionaries();
    // A chosen dictionary that has gone stays in the list, so that OK does not switch silently.
    if (!dictionaries.contains(options.dictionary))
        dictionaries.prepend(options.dictionary);
    m_dictionary->addItems(dictionaries);
    // The box is not editable, so this selects the entry with that text, which the step above
    // makes sure exists. With "a" and "b" installed and "c" chosen, the list is "c", "a", "b" and
    // shows "c".
    m_dictionary->setCurrentText(options.dictionary);
    m_ignoreWithDigits->setChecked(options.ignoreWithDigits);
    m_ignoreCapitals->setChecked(options.ignoreCapitals);
    m_ignoreAddresses->setChecked(options.ignoreAddresses);
    m_customWords->setPlainText(m_checker.customWords().join(u'\n'));
}

void SpellOptionsDialog::accept() {
    // Starts from the current options, so that those without a control here, such as
    // checkAsYouType, keep their values.
    SpellOptions options = m_checker.options();
    options.dictionary = m_dictionary->currentText();
    options.ignoreWithDigits = m_ignoreWithDigits->isChecked();
    options.ignoreCapitals = m_ignoreCapitals->isChecked();
    options.ignoreAddresses = m_ignoreAddresses->isChecked();
    // Empty lines are dropped but blanks around a word are kept: "a", an empty line and "b" give
    // two words.
    const QStringList words = m_customWords->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    try {
        // The order counts in this comparison, so the same words rearranged are stored again,
        // while an untouched list causes no call.
        if (words != m_checker.customWords())
            m_checker.setCustomWords(words);
        if (!(options == m_checker.options()))
            m_checker.setOptions(options);
    } catch (const Error& error) {
        m_prompter.error(kCaption, error.message());
    }
    // Tested after the new options are in place and even when nothing was changed, so OK warns as
    // long as the checker has no dictionary.
    if (!m_checker.hasDictionary())
        m_prompter.warning(kCaption, m_checker.dictionaryError());
    QDialog::accept();
}

} // namespace tavistra
