#include "editor/ui/photodialog.h"

#include "editor/photoimport.h"
#include "editor/ui/dialogparts.h"
#include "editor/ui/markupdialog.h"
#include "support/command.h"
#include "support/dialogfolders.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvedit.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// The user's pictures folder, else the documents folder, else the program folder.
} // namespace

TfrmPhoto::TfrmPhoto(SectionEditor& editor, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_session(editor, prompter), m_image(new TzvImage),
      m_markUpButton(namedButton(QStringLiteral("btnMarkUp"), QStringLiteral("Mark Up"), this)),
      m_markUp(new TfrmMarkUp(this)) {
    setObjectName(QStringLiteral("frmPhoto"));
    setWindowTitle(QStringLiteral("Add Photo"));
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setCenter(true);
    m_image->setProportional(true);
    m_image->setMinimumSize(400, 280);

    auto* panel = new QGroupBox(QStringLiteral("Photo"), this);
    (new QVBoxLayout(panel))->addWidget(m_image);

    auto* buttons = new QHBoxLayout;
    TzvButton* add = namedButton(QStringLiteral("btnAddPhoto"), QStringLiteral("Add"), this);
    TzvButton* remove = namedButton(QStringLiteral("btnRemovePhoto"), QStringLiteral("Remove"), this);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(m_markUpButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    layout->addLayout(captionRow(this, prompter, m_caption));
    layout->addLayout(saveCancelRow(this, [this] { save(); }));

    connect(add, &QPushButton::clicked, this, &TfrmPhoto::addPhoto);
    connect(remove, &QPushButton::clicked, this, &TfrmPhoto::removePhoto);
    connect(m_markUpButton, &QPushButton::clicked, this, &TfrmPhoto::markUp);
}

void TfrmPhoto::prepare(const QString& reportFolder) {
    m_session.begin(reportFolder);
    m_caption->setText(m_session.caption());
    showPhoto();
}

void TfrmPhoto::run(const QString& reportFolder) {
    prepare(reportFolder);
    exec();
}

void TfrmPhoto::showPhoto() {
    if (m_session.picture().isNull())
        m_image->clearPicture();
    else
        m_image->showPicture(m_session.picture());
    m_markUpButton->setEnabled(!m_session.picture().isNull());
}

QString TfrmPhoto::choosePicture() {
    if (m_chooser)
        return m_chooser();
    return choosePhotoFile(this, m_lastFolder);
}

void TfrmPhoto::addPhoto() {
    const QString source = choosePicture();
    if (source.isEmpty())
        return;
    runCommand(m_prompter, [&] {
        if (m_session.add(source))
            showPhoto();
    });
}

void TfrmPhoto::removePhoto() {
    runCommand(m_prompter, [this] { m_session.remove(); });
    m_caption->clear();
    showPhoto();
}

void TfrmPhoto::markUp() {
    if (m_session.picture().isNull())
        return;
    const std::optional<QImage> marked = m_markUp->markUp(m_session.picture());
    if (!marked)
        return;
    runCommand(m_prompter, [&] {
        m_session.storeMarkUp(*marked);
        showPhoto();
    });
}

void TfrmPhoto::save() {
    if (runCommand(m_prompter, [this] { m_session.save(m_caption->text()); }))
        accept();
}

} // namespace tavistra
