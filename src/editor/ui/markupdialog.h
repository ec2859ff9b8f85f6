#pragma once

// Mark-up of a photo: the photo shown unscaled under the sketch tools plus an arrow and a circle, all
// drawn in red, with Undo. Save hands back the marked picture; the photo itself is not touched.

#include "editor/sketchcanvas.h"

#include <QDialog>
#include <optional>

class QPushButton;

namespace tavistra {

class SketchSurface;
class SketchToolButtons;

class TfrmMarkUp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMarkUp(QWidget* parent = nullptr);

    // Shows the photo for marking up; the marked picture when saved with a mark on it.
    std::optional<QImage> markUp(const QImage& photo);
    // Puts the photo on the surface without showing the dialog (what markUp does before it waits).
    void prepare(const QImage& photo);

    SketchCanvas& canvas() { return m_canvas; }
    SketchSurface* surface() const { return m_surface; }

private:
    void follow();
    void undo();

    SketchCanvas m_canvas;
    QImage m_photo;
    SketchSurface* m_surface;
    SketchToolButtons* m_tools;
    QPushButton* m_undo;
    QPushButton* m_save = nullptr;
};

} // namespace tavistra
