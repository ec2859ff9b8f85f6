/*
 * Asks for the company's name and address in a small form built from a table, and writes the
 * preferences file however the window is left. The constructor fills one line edit per table entry
 * from the store and remembers each pair in m_fields. Saving copies the texts back into the store
 * before the file is written; skipping writes the store as it is.
 */
#include "tools/ui/companydialog.h"

#include "store/sharedfiles.h"
#include "support/command.h"
#include "support/ui/keyfilters.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavistra {

namespace {

struct CompanyField {
    Pref preference;
    const char* objectName;
    const char* label;
};

// The order here is the order of the rows on the form. The empty label lets the second address
// line continue the first.
constexpr CompanyField kCompanyFields[] = {
    {Pref::CompanyName, "edtCompany", "Company &name:"},
    {Pref::Address1, "edtAddr1", "&Address:"},
    {Pref::Address2, "edtAddr2", ""},
    {Pref::City, "edtCity", "&City:"},
    {Pref::Province, "edtState", "&Province / State:"},
    {Pref::Zip, "edtZip", "Postal / &Zip code:"},
    {Pref::Phone, "edtPhone", "&Phone:"},
    {Pref::Email, "edtEmail", "&E-mail:"},
    {Pref::Website, "edtWebsite", "&Website:"},
};

} // namespace

TfrmCompany::TfrmCompany(TzvConfig& store, const QString& configFile, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_store(store), m_configFile(configFile), m_prompter(prompter) {
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("Your Company"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("Your reports carry your company's name and address. Fill them in "
                                  "now, or skip this and set them later in Preferences."),
                   this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    for (const CompanyField& field : kCompanyFields) {
        auto* edit = new QLineEdit(m_store.text(field.preference), this);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        edit->setMinimumWidth(280);
        form->addRow(QString::fromLatin1(field.label), edit);
        m_fields.append({field.preference, edit});
    }
    layout->addLayout(form);
    // Found by object name, so these two names must match the table above.
    KeyFilter::install(findChild<QLineEdit*>(QStringLiteral("edtPhone")), KeyFilter::PhoneSilent);
    KeyFilter::install(findChild<QLineEdit*>(QStringLiteral("edtZip")), KeyFilter::Capitals);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("btnSave"));
    saveButton->setDefault(true);
    QPushButton* skipButton = buttons->addButton(QStringLiteral("S&kip"), QDialogButtonBox::RejectRole);
    skipButton->setObjectName(QStringLiteral("btnSkip"));
    layout->addWidget(buttons);
    connect(saveButton, &QPushButton::clicked, this, &TfrmCompany::save);
    connect(skipButton, &QPushButton::clicked, this, &TfrmCompany::skip);
    // Escape also ends in rejected, so it needs no handling of its own.
    connect(this, &QDialog::rejected, this, &TfrmCompany::saveFile); // the close box skips too
}

// Stores the trimmed texts, then writes the file. accept does not send rejected, so saveFile runs
// once.
void TfrmCompany::save() {
    for (const auto& [preference, edit] : m_fields)
        m_store.setText(preference, edit->text().trimmed());
    saveFile();
    accept();
}

// Does not call saveFile itself: reject sends rejected, which is connected to it, and a call here
// would write the file twice.
void TfrmCompany::skip() {
    reject();
}

void TfrmCompany::saveFile() {
    runCommand(m_prompter, [this] { savePreferencesFile(m_store, m_configFile); });
}

} // namespace tavistra
