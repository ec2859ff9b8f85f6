#pragma once

// Pieces the photo, sketch and mark-up dialogs are built from.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tavistra {

class Prompter;
class TzvEdit;

// "&Save" (the default button, running `save`) and "&Cancel" (closing unconfirmed) on the right.
QHBoxLayout* saveCancelRow(QDialog* dialog, const std::function<void()>& save);
// The Save button of a row made by saveCancelRow.
QPushButton* saveButtonOf(QDialog* dialog);

// "Caption" and its field `edtCaption`, which refuses "<" and ">".
QHBoxLayout* captionRow(QWidget* owner, Prompter& prompter, TzvEdit*& field);

// The file dialog "Add Photo", opened in `lastFolder` (else the pictures or documents folder); the
// folder of a chosen picture becomes `lastFolder`. Empty when nothing was chosen.
QString choosePhotoFile(QWidget* owner, QString& lastFolder);
// The file dialog "Import Photos": many pictures at once, else (with `folder`) one folder. Empty when
// nothing was chosen.
QStringList choosePhotoFiles(QWidget* owner, QString& lastFolder, bool folder);

} // namespace tavistra
