#pragma once

// The photo tray beside the section editor (`PhotoTray`): "Import Photos..." (`btnImportPhotos`, many
// pictures) and "Folder..." (`btnImportFolder`, a whole folder), with progress and Cancel; the
// thumbnails of the photos not placed yet (`lstTray`), which are dragged onto a narrative of the
// narrative list, or placed on the selected one with Enter or "Place" (`btnPlacePhoto`); "Remove"
// (`btnRemoveFromTray`) takes one out of the tray, and a double click edits its caption.

#include "editor/traysession.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QListWidget;
class QPushButton;

namespace tavistra {

class PhotoTrayStrip : public QWidget {
    Q_OBJECT
public:
    // `placeOnRow(file, row)` puts a photo dropped on a row of the narrative list there; `row` is -1
    // for the selected narrative.
    PhotoTrayStrip(TraySession& session, std::function<void(const QString& file, int row)> placeOnRow,
                   QWidget* parent = nullptr);

    // Takes photos dropped on this list of narratives.
    void acceptDropsOn(QAbstractItemView* narratives);
    // Shows the session's waiting photos again (after a report was opened, a narrative changed, Undo).
    void refresh();

    QListWidget* list() const { return m_list; }
    // The selected thumbnail's file; empty with none.
    QString selectedFile() const;
    void selectFile(const QString& file);

    // Tests choose the pictures in place of the file dialogs.
    void setChooser(std::function<QStringList(bool folder)> chooser) { m_chooser = std::move(chooser); }
    void importPhotos(bool folder);
    void placeSelected();
    void removeSelected();
    void editCaption();

    static const char* mimeType() { return "application/x-tavistra-tray-photo"; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QIcon thumbnail(const QString& file);
    void follow();

    TraySession& m_session;
    std::function<void(const QString&, int)> m_placeOnRow;
    std::function<QStringList(bool)> m_chooser;
    QListWidget* m_list;
    QPushButton* m_import;
    QPushButton* m_importFolder;
    QPushButton* m_place;
    QPushButton* m_remove;
    QAbstractItemView* m_narratives = nullptr;
    QPointer<QWidget> m_narrativesViewport; // where drops are taken; gone with the list
    QHash<QString, QIcon> m_thumbnails;     // by file name; dropped when another report opens
    QString m_thumbnailsFolder;
    QString m_lastFolder; // where the file dialog was left
};

} // namespace tavistra
