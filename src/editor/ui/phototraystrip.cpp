/*
 * Shows the photos waiting in a TraySession as a strip of thumbnails and lets the user import,
 * caption, remove or place them. Items carry their file name under Qt::UserRole, and selection,
 * dragging and the buttons identify a photo by it. Placing ends in the m_placeOnRow callback,
 * reached from the Place button, from Enter, or from a drop on the narratives list that
 * acceptDropsOn() registered. Import, removal and captioning change the session and then call
 * refresh(), which rebuilds the list from it.
 */
#include "editor/ui/phototraystrip.h"

#include "editor/ui/dialogparts.h"
#include "support/ui/zvbuttons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace tavistra {

namespace {

constexpr QSize kThumbnailSize(128, 96);

// The thumbnails carry their file name when dragged, and Enter places the selected one.
class TrayList : public QListWidget {
public:
    TrayList(std::function<void()> enter, QWidget* parent) : QListWidget(parent), m_enter(std::move(enter)) {}

protected:
    // The list allows a single selection, so the first item is the whole drag. The name travels as
    // UTF-8 and eventFilter() decodes it the same way. Qt takes over the returned object.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        auto* dragged = new QMimeData;
        if (!items.isEmpty())
            dragged->setData(QLatin1String(PhotoTrayStrip::mimeType()),
                             items.constFirst()->data(Qt::UserRole).toString().toUtf8());
        return dragged;
    }
    QStringList mimeTypes() const override { return {QLatin1String(PhotoTrayStrip::mimeType())}; }
    // Enter stops here, while other keys go on to the base class so that moving through the list
    // with the arrows still works.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_enter();
        else
            QListWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_enter;
};

} // namespace

PhotoTrayStrip::PhotoTrayStrip(TraySession& session, std::function<void(const QString&, int)> placeOnRow,
                               QWidget* parent)
    : QWidget(parent), m_session(session), m_placeOnRow(std::move(placeOnRow)),
      m_list(new TrayList([this] { placeSelected(); }, this)),
      m_import(namedButton(QStringLiteral("btnImportPhotos"), QStringLiteral("Import Photos..."), this)),
      m_importFolder(namedButton(QStringLiteral("btnImportFolder"), QStringLiteral("Folder..."), this)),
      m_place(namedButton(QStringLiteral("btnPlacePhoto"), QStringLiteral("Place"), this)),
      m_remove(namedButton(QStringLiteral("btnRemoveFromTray"), QStringLiteral("Remove"), this)) {
    setObjectName(QStringLiteral("PhotoTray"));
    m_list->setObjectName(QStringLiteral("lstTray"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(false);
    m_list->setMovement(QListView::Static);
    m_list->setIconSize(kThumbnailSize);
    m_list->setWordWrap(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Has to come after setMovement(): making a QListView static also switches its dragging off.
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setMinimumWidth(kThumbnailSize.width() + 32);

    auto* heading = new QLabel(QStringLiteral("Photo Tray"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(m_import);
    importRow->addWidget(m_importFolder);
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(m_place);
    placeRow->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addLayout(importRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(placeRow);

    m_chooser = [this](bool folder) { return choosePhotoFiles(this, m_lastFolder, folder); };
    connect(m_import, &QPushButton::clicked, this, [this] { importPhotos(false); });
    connect(m_importFolder, &QPushButton::clicked, this, [this] { importPhotos(true); });
    connect(m_place, &QPushButton::clicked, this, &PhotoTrayStrip::placeSelected);
    connect(m_remove, &QPushButton::clicked, this, &PhotoTrayStrip::removeSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &PhotoTrayStrip::editCaption);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &PhotoTrayStrip::follow);
    refresh();
}

// Qt delivers drag events over a scrolling view to its viewport, so both the accept flag and the
// filter are set there and not on the list itself.
void PhotoTrayStrip::acceptDropsOn(QAbstractItemView* narratives) {
    m_narratives = narratives;
    m_narrativesViewport = narratives->viewport();
    m_narrativesViewport->setAcceptDrops(true);
    m_narrativesViewport->installEventFilter(this);
}

bool PhotoTrayStrip::eventFilter(QObject* watched, QEvent* event) {
    const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
    // The stored viewport is compared, never asked of the list: the list may be going away.
    if (!m_narrativesViewport || watched != m_narrativesViewport || !(drag || event->type() == QEvent::Drop))
        return QWidget::eventFilter(watched, event);
    // The type test above makes this cast valid: drag-enter and drag-move events derive from
    // QDropEvent.
    auto* dropping = static_cast<QDropEvent*>(event);
    // The position is relative to the viewport, as indexAt() expects. Below the last narrative the
    // index is invalid and its row is -1.
    const int row = m_narratives->indexAt(dropping->position().toPoint()).row();
    if (!dropping->mimeData()->hasFormat(QLatin1String(mimeType())) || row < 0) {
        // The drag is refused, yet true is returned so that the list's own drag handling does not
        // answer it after all.
        dropping->ignore();
        return true;
    }
    // Copy and not move: after a move, the Qt view that started the drag removes the dragged items
    // itself, while here refresh() decides what the tray shows.
    dropping->setDropAction(Qt::CopyAction);
    dropping->accept();
    // Entering and moving only show that the row would take the photo; the placing waits for the
    // drop.
    if (event->type() == QEvent::Drop)
        m_placeOnRow(QString::fromUtf8(dropping->mimeData()->data(QLatin1String(mimeType()))), row);
    return true;
}

QIcon PhotoTrayStrip::thumbnail(const QString& file) {
    // The cache is keyed by the bare file name, which may stand for another picture in another
    // folder, so it is emptied when the session's folder changes.
    if (m_thumbnailsFolder != m_session.imagesFolder()) {
        m_thumbnails.clear();
        m_thumbnailsFolder = m_session.imagesFolder();
    }
    const auto known = m_thumbnails.constFind(file);
    if (known != m_thumbnails.constEnd())
        return *known;
    // The stored bitmap is small: read whole and scaled down, never the display copy.
    const QImage bitmap(QDir(m_thumbnailsFolder).filePath(file));
    const QIcon icon(QPixmap::fromImage(
        bitmap.isNull() ? QImage()
                        : bitmap.scaled(kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // An unreadable file is remembered too, with an empty icon, so it is not tried again at each
    // refresh.
    m_thumbnails.insert(file, icon);
    return icon;
}

// Clearing the list loses the selection, so the selected file name is taken first and looked up
// again afterwards. A photo without a caption is labelled with its file name. The whole strip is
// disabled while no session is open.
void PhotoTrayStrip::refresh() {
    const QString selected = selectedFile();
    m_list->clear();
    for (const TrayPhoto& photo : m_session.waiting()) {
        auto* item =
            new QListWidgetItem(thumbnail(photo.file), photo.caption.isEmpty() ? photo.file : photo.caption);
        item->setData(Qt::UserRole, photo.file);
        item->setToolTip(photo.file);
        m_list->addItem(item);
    }
    selectFile(selected);
    setEnabled(m_session.isOpen());
    follow();
}

QString PhotoTrayStrip::selectedFile() const {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? QString() : items.constFirst()->data(Qt::UserRole).toString();
}

// Finds the photo by name because its row may have changed. If it is no longer listed, nothing
// gets selected and follow() disables Place and Remove.
void PhotoTrayStrip::selectFile(const QString& file) {
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toString() == file)
            m_list->setCurrentRow(row);
}

void PhotoTrayStrip::follow() {
    const bool chosen = !selectedFile().isEmpty();
    m_place->setEnabled(chosen);
    m_remove->setEnabled(chosen);
}

void PhotoTrayStrip::importPhotos(bool folder) {
    const QStringList chosen = m_chooser(folder);
    if (chosen.isEmpty() || !m_session.isOpen())
        return;
    // Filtered before the progress window is made, so its range counts the pictures to import and
    // not everything chosen.
    const QStringList pictures = picturesAmong(chosen);
    QProgressDialog progress(QStringLiteral("Importing photos..."), QStringLiteral("Cancel"), 0,
                             static_cast<int>(pictures.size()), this);
    progress.setObjectName(QStringLiteral("frmImportProgress"));
    progress.setWindowTitle(QStringLiteral("Import Photos"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The callback runs during the import. processEvents() lets the window repaint and a click on
    // Cancel arrive, and returning false reports that cancel to the session.
    m_session.import(pictures, [&](int done, int total) {
        progress.setValue(done);
        progress.setLabelText(QStringLiteral("Importing photos... %1 of %2").arg(done).arg(total));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    // Runs after a cancelled import as well, so the list matches whatever the session then holds.
    refresh();
}

// Passes -1 for the row because no narrative was pointed at; a drop passes a row of 0 or more.
void PhotoTrayStrip::placeSelected() {
    const QString file = selectedFile();
    if (!file.isEmpty())
        m_placeOnRow(file, -1);
}

void PhotoTrayStrip::removeSelected() {
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    m_session.remove(file);
    refresh();
}

void PhotoTrayStrip::editCaption() {
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    // Tells Cancel apart from an emptied text: the first changes nothing, the second is stored as
    // an empty caption.
    bool ok = false;
    const QString caption = QInputDialog::getText(this, QStringLiteral("Caption"), QStringLiteral("Caption:"),
                                                  QLineEdit::Normal, m_session.caption(file), &ok);
    if (!ok)
        return;
    m_session.setCaption(file, caption);
    refresh();
}

} // namespace tavistra
