/*
 * Shows a narrative's photos in a modal dialog and passes the user's edits to a PhotoSession,
 * which holds the state. The panel and the caption field show the session's current picture, and
 * the table beside them lists its photos, with row 0 standing for the one in the panel. Changes to
 * the session run inside runCommand(), and the widgets they affect are then read back from the
 * session. prepare() has to begin the session before the dialog is used; Save hands over the
 * caption field's text and closes.
 */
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
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// An upper bound, since the proportions are kept: a square bitmap becomes 48 by 48. The column
// width and row height of the list are worked out from it.
constexpr QSize kListThumbnail(64, 48);

// The user's pictures folder, else the documents folder, else the program
// folder.
} // namespace

TfrmPhoto::TfrmPhoto(SectionEditor& editor, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_session(editor, prompter), m_image(new TzvImage),
      m_markUpButton(namedButton(QStringLiteral("btnMarkUp"), QStringLiteral("Mark Up"), this)),
      m_markUp(new TfrmMarkUp(this)), m_photoList(new QTableWidget(0, 2, this)),
      m_addAnotherButton(namedButton(QStringLiteral("btnAddAnother"), QStringLiteral("Add Another"), this)) {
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

    m_photoList->setObjectName(QStringLiteral("lstPhotos"));
    m_photoList->setHorizontalHeaderLabels({QStringLiteral("Photo"), QStringLiteral("Caption")});
    m_photoList->horizontalHeader()->setStretchLastSection(true);
    m_photoList->verticalHeader()->hide();
    m_photoList->setIconSize(kListThumbnail);
    m_photoList->setColumnWidth(0, kListThumbnail.width() + 120); // the thumbnail and the file's name
    m_photoList->verticalHeader()->setDefaultSectionSize(kListThumbnail.height() + 6);
    m_photoList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_photoList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* listButtons = new QHBoxLayout;
    TzvButton* removeListed = namedButton(QStringLiteral("btnRemoveListed"), QStringLiteral("Remove"), this);
    TzvButton* up = namedButton(QStringLiteral("btnPhotoUp"), QStringLiteral("Up"), this);
    TzvButton* down = namedButton(QStringLiteral("btnPhotoDown"), QStringLiteral("Down"), this);
    TzvButton* markUpListed = namedButton(QStringLiteral("btnMarkUpListed"), QStringLiteral("Mark Up"), this);
    // The casts give the braced list one element type, which the loop needs: m_addAnotherButton is
    // declared as a plain QPushButton, the others as TzvButton.
    for (QPushButton* button : {static_cast<QPushButton*>(m_addAnotherButton),
                                static_cast<QPushButton*>(removeListed), static_cast<QPushButton*>(up),
                                static_cast<QPushButton*>(down), static_cast<QPushButton*>(markUpListed)})
        listButtons->addWidget(button);
    auto* photos = new QGroupBox(QStringLiteral("Photos of this finding"), this);
    auto* photosLayout = new QVBoxLayout(photos);
    photosLayout->addWidget(m_photoList);
    photosLayout->addLayout(listButtons);

    auto* panels = new QHBoxLayout;
    panels->addWidget(panel, 3);
    panels->addWidget(photos, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addLayout(buttons);
    // m_caption is null until captionRow() fills it in, so nothing before this line may use it.
    layout->addLayout(captionRow(this, prompter, m_caption));
    layout->addLayout(saveCancelRow(this, [this] { save(); }));

    connect(add, &QPushButton::clicked, this, &TfrmPhoto::addPhoto);
    connect(remove, &QPushButton::clicked, this, &TfrmPhoto::removePhoto);
    connect(m_markUpButton, &QPushButton::clicked, this, &TfrmPhoto::markUp);
    connect(m_addAnotherButton, &QPushButton::clicked, this, &TfrmPhoto::addAnotherPhoto);
    connect(removeListed, &QPushButton::clicked, this, &TfrmPhoto::removeListedPhoto);
    connect(up, &QPushButton::clicked, this, [this] { moveListedPhoto(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveListedPhoto(1); });
    connect(markUpListed, &QPushButton::clicked, this, &TfrmPhoto::markUpListedPhoto);
    // The table sends cellChanged for cells set by the program as well as for the user's edits;
    // m_fillingList tells the two apart.
    connect(m_photoList, &QTableWidget::cellChanged, this, &TfrmPhoto::listedCaptionEdited);
}

// The session has to begin first, as the caption, picture and list are all read from it.
void TfrmPhoto::prepare(const QString& reportFolder) {
    m_session.begin(reportFolder);
    m_caption->setText(m_session.caption());
    showPhoto();
    showPhotoList(0);
}

void TfrmPhoto::run(const QString& reportFolder) {
    prepare(reportFolder);
    exec();
}

// Mark Up needs a picture to draw on, so its button follows whether the session has one.
void TfrmPhoto::showPhoto() {
    if (m_session.picture().isNull())
        m_image->clearPicture();
    else
        m_image->showPicture(m_session.picture());
    m_markUpButton->setEnabled(!m_session.picture().isNull());
}

// The small bitmap the Images folder keeps, scaled down for the list; empty when it cannot be read.
QIcon TfrmPhoto::thumbnailOf(const QString& file) const {
    const QImage bitmap(QDir(m_session.imagesFolder()).filePath(file));
    return bitmap.isNull() ? QIcon()
                           : QIcon(QPixmap::fromImage(bitmap.scaled(kListThumbnail, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation)));
}

// Rebuilds the rows from the session; setItem() deletes the item it replaces. The flag stays set
// throughout, or each new caption cell would be written back to the session as if the user had
// typed it.
void TfrmPhoto::showPhotoList(int selected) {
    m_fillingList = true;
    const QList<NarrativePhoto>& photos = m_session.photos();
    m_photoList->setRowCount(static_cast<int>(photos.size()));
    for (int row = 0; row < photos.size(); ++row) {
        auto* file = new QTableWidgetItem(thumbnailOf(photos[row].file), photos[row].file);
        // File names are for reading; the caption cells keep the default flags and can be edited
        // in place.
        file->setFlags(file->flags() & ~Qt::ItemIsEditable);
        m_photoList->setItem(row, 0, file);
        m_photoList->setItem(row, 1, new QTableWidgetItem(photos[row].caption));
    }
    // Callers may pass a row that does not exist, such as 0 or -1 for an empty list; the current
    // cell is then left alone.
    if (selected >= 0 && selected < photos.size())
        m_photoList->setCurrentCell(selected, 0);
    m_addAnotherButton->setEnabled(m_session.canAddAnother());
    m_fillingList = false;
}

// Cancelling the file choice ends it before a command is started. After a successful add the new
// photo, last in the list, is selected: with three photos that is row 2.
void TfrmPhoto::addAnotherPhoto() {
    const QString source = choosePicture();
    if (source.isEmpty())
        return;
    runCommand(m_prompter, [&] {
        if (m_session.addAnother(source, {}))
            showPhotoList(static_cast<int>(m_session.photos().size()) - 1);
    });
    m_caption->setText(m_session.caption());
    showPhoto();
}

// The first photo is marked up as the panel's Mark Up does (stored on Save); a later one at once.
void TfrmPhoto::markUpListedPhoto() {
    const int row = m_photoList->currentRow();
    // Without a selection the current row is -1, which is treated like row 0 and goes to the
    // panel's photo.
    if (row <= 0) {
        markUp();
        return;
    }
    const PhotoSession::MarkUpSource source = m_session.markUpSourceOf(row);
    if (source.picture.isNull())
        return;
    const std::optional<QList<MarkShape>> marks = m_markUp->markUp(source.picture, source.shapes);
    if (!marks)
        return;
    runCommand(m_prompter, [&] { m_session.storeMarkUpOf(row, *marks); });
    // Refilled so that the thumbnail is read again from the Images folder, with the same row
    // selected.
    showPhotoList(row);
}

void TfrmPhoto::removeListedPhoto() {
    const int row = m_photoList->currentRow();
    if (row < 0)
        return;
    runCommand(m_prompter, [&] { m_session.removePhoto(row); });
    // Keeps the selection at the same place, or on the new last row: removing row 2 of three
    // leaves two photos and selects row 1. Removing the sole photo gives -1, so no row is
    // selected.
    showPhotoList(std::min(row, static_cast<int>(m_session.photos().size()) - 1));
    m_caption->setText(m_session.caption());
    showPhoto();
}

void TfrmPhoto::moveListedPhoto(int step) {
    const int row = m_photoList->currentRow();
    // Rejects a step past either end: row 0 with -1 gives -1, and row 2 of three with 1 gives 3.
    if (row < 0 || row + step < 0 || row + step >= m_session.photos().size())
        return;
    runCommand(m_prompter, [&] { m_session.movePhoto(row, step); });
    // The selection goes along with the moved photo, so Up or Down can be pressed repeatedly. The
    // panel is refreshed as well, because the move may have changed which photo is first.
    showPhotoList(row + step);
    m_caption->setText(m_session.caption());
    showPhoto();
}

void TfrmPhoto::listedCaptionEdited(int row, int column) {
    if (m_fillingList || column != 1)
        return;
    runCommand(m_prompter, [&] { m_session.setPhotoCaption(row, m_photoList->item(row, 1)->text()); });
    // Row 0 is also shown in the panel, so its caption field has to take over the new text.
    if (row == 0)
        m_caption->setText(m_session.caption());
}

// An empty result means nothing was chosen, and callers stop there. m_lastFolder is handed along
// so that the file dialog can open where it was left.
QString TfrmPhoto::choosePicture() {
    if (m_chooser)
        return m_chooser();
    return choosePhotoFile(this, m_lastFolder);
}

void TfrmPhoto::addPhoto() {
    const QString source = choosePicture();
    if (source.isEmpty())
        return;
    // The panel is redrawn when the session accepts the picture; the list and the caption field
    // are left as they are.
    runCommand(m_prompter, [&] {
        if (m_session.add(source))
            showPhoto();
    });
}

void TfrmPhoto::removePhoto() {
    runCommand(m_prompter, [this] { m_session.remove(); });
    m_caption->clear();
    showPhoto();
    showPhotoList(0);
}

void TfrmPhoto::markUp() {
    const PhotoSession::MarkUpSource source = m_session.markUpSource();
    if (source.picture.isNull())
        return;
    // No value covers both a cancelled window and unchanged marks, so neither starts a command.
    const std::optional<QList<MarkShape>> marks = m_markUp->markUp(source.picture, source.shapes);
    if (!marks)
        return;
    runCommand(m_prompter, [&] {
        m_session.storeMarkUp(*marks);
        showPhoto();
    });
}

void TfrmPhoto::save() {
    // The dialog closes when the command reports success; otherwise it stays open with the caption
    // still in its field.
    if (runCommand(m_prompter, [this] { m_session.save(m_caption->text()); }))
        accept();
}

} // namespace tavistra
