#pragma once

// The photo dialog (caption "Add Photo"): the narrative's photo centred in the panel "Photo", its
// caption, "Add", "Remove", "Mark Up", "&Save" and "&Cancel". Beside it the panel "Photos of this
// finding" lists all of the narrative's photos with their captions (edited in place), and "Add
// Another", "Remove", "Up", "Down" and "Mark Up" change that list in the narrative at once, each undoable.

#include "editor/photosession.h"

#include <QDialog>
#include <functional>

class QIcon;
class QPushButton;
class QTableWidget;

namespace tavistra {

class Prompter;
class SectionEditor;
class TfrmMarkUp;
class TzvEdit;
class TzvImage;

class TfrmPhoto : public QDialog {
    Q_OBJECT
public:
    TfrmPhoto(SectionEditor& editor, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dialog modally for the selected narrative of the report in that folder.
    void run(const QString& reportFolder);
    // Starts a use of the dialog without showing it (what run does before it waits).
    void prepare(const QString& reportFolder);

    // Tests choose the picture file in place of the open-file dialog.
    void setChooser(std::function<QString()> chooser) { m_chooser = std::move(chooser); }
    TfrmMarkUp& markUpDialog() const { return *m_markUp; }
    PhotoSession& session() { return m_session; }

    void addPhoto();
    void removePhoto();
    void markUp();
    void save();
    // The list of the finding's photos: the selected row is the one Remove, Up and Down act on.
    void addAnotherPhoto();
    void removeListedPhoto();
    void moveListedPhoto(int step);
    void markUpListedPhoto();

private:
    QString choosePicture();
    void showPhoto();
    // Fills the list from the session and selects a row; the first photo shows in the panel.
    void showPhotoList(int selected);
    void listedCaptionEdited(int row, int column);
    QIcon thumbnailOf(const QString& file) const;

    Prompter& m_prompter;
    PhotoSession m_session;
    TzvImage* m_image;
    TzvEdit* m_caption = nullptr;
    QPushButton* m_markUpButton;
    TfrmMarkUp* m_markUp;
    QTableWidget* m_photoList;
    QPushButton* m_addAnotherButton;
    bool m_fillingList = false; // the list is being filled: its cells changed by the program, not the user
    std::function<QString()> m_chooser;
    QString m_lastFolder; // where the open-file dialog was left
};

} // namespace tavistra
