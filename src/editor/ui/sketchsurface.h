#pragma once

// The drawing surface of the sketch dialog and of photo mark-up: shows a SketchCanvas unscaled and
// hands it the mouse; and the row of tool buttons that choose its tool, one shown pressed at a time.

#include "editor/sketchcanvas.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QHBoxLayout;

namespace tavistra {

class SketchSurface : public QWidget {
    Q_OBJECT
public:
    explicit SketchSurface(SketchCanvas& canvas, QWidget* parent = nullptr);

    // The canvas was reset, loaded or undone: take its size and show it.
    void refresh();
    // Asks for a label's words when the Text tool is pressed on the surface.
    void setTextAsker(std::function<QString()> asker) { m_askText = std::move(asker); }

signals:
    // A stroke was finished.
    void drawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SketchCanvas& m_canvas;
    std::function<QString()> m_askText;
};

// Checkable buttons, one per tool, of which at most one is pressed.
class SketchToolButtons : public QObject {
    Q_OBJECT
public:
    struct Entry {
        SketchTool tool;
        const char* objectName;
        const char* caption;
    };
    // "Line", "Rectangle", "Freehand".
    static const QList<Entry>& drawingTools();

    SketchToolButtons(SketchCanvas& canvas, const QList<Entry>& tools, QWidget* owner);

    void addTo(QHBoxLayout* row) const;
    // No tool chosen and no button pressed.
    void releaseAll();

private:
    SketchCanvas& m_canvas;
    QButtonGroup* m_group;
};

} // namespace tavistra
