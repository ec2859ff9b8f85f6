/*
 * Builds shared dialog rows and runs the file choosers for pictures. The row functions hand back a
 * layout without a parent, which the caller must add to the dialog's own layout. The choosers read
 * and update the caller's last folder, so the next one starts where the previous choice was made.
 */
#include "editor/ui/dialogparts.h"

#include "editor/photoimport.h"
#include "editor/ui/guardedfields.h"
#include "support/dialogfolders.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvedit.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>

namespace tavistra {

// Save only runs the callback, so the callback must close the dialog itself once the input is
// accepted; Cancel rejects directly. With the dialog as context, the connection to the callback
// ends when the dialog is destroyed.
QHBoxLayout* saveCancelRow(QDialog* dialog, const std::function<void()>& save) {
    auto* row = new QHBoxLayout;
    TzvButton* saveButton = namedButton(QStringLiteral("btnSave"), QStringLiteral("&Save"), dialog);
    TzvButton* cancel = namedButton(QStringLiteral("btnCancel"), QStringLiteral("&Cancel"), dialog);
    saveButton->setDefault(true);
    QObject::connect(saveButton, &QPushButton::clicked, dialog, save);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(saveButton);
    row->addWidget(cancel);
    return row;
}

// Looks the button up by its object name and gives null when the dialog has no such button.
QPushButton* saveButtonOf(QDialog* dialog) {
    return dialog->findChild<QPushButton*>(QStringLiteral("btnSave"));
}

QHBoxLayout* captionRow(QWidget* owner, Prompter& prompter, TzvEdit*& field) {
    field = new TzvEdit(owner);
    field->setObjectName(QStringLiteral("edtCaption"));
    refuseAngleBrackets(field, prompter);
    auto* label = new QLabel(QStringLiteral("Caption"), owner);
    label->setBuddy(field);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(field);
    return row;
}

namespace {

QString photoStartFolder(const QString& lastFolder) {
    return dialogStartFolder(lastFolder,
                             {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation});
}

} // namespace

QString choosePhotoFile(QWidget* owner, QString& lastFolder) {
    const QString start = photoStartFolder(lastFolder);
    const QString chosen =
        QFileDialog::getOpenFileName(owner, QStringLiteral("Add Photo"), start, pictureFileFilter());
    // Cancelling leaves the start folder as it was; choosing C:/Pics/roof.jpg stores C:/Pics.
    if (!chosen.isEmpty())
        lastFolder = QFileInfo(chosen).path();
    return chosen;
}

QStringList choosePhotoFiles(QWidget* owner, QString& lastFolder, bool folder) {
    const QString start = photoStartFolder(lastFolder);
    const QString caption = QStringLiteral("Import Photos");
    if (folder) {
        const QString chosen = QFileDialog::getExistingDirectory(owner, caption, start);
        if (!chosen.isEmpty())
            lastFolder = chosen;
        // The folder comes back as a list of one and is itself the next start folder; for files it
        // is the folder of the first one.
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    }
    const QStringList chosen = QFileDialog::getOpenFileNames(owner, caption, start, pictureFileFilter());
    if (!chosen.isEmpty())
        lastFolder = QFileInfo(chosen.constFirst()).path();
    return chosen;
}

} // namespace tavistra
