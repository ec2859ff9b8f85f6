#pragma once

// The drawing tools of the sketch surface and of photo mark-up, over a picture. While a line or a
// shape is dragged, its rubber band is drawn on the picture itself by inverting the pixels it passes
// (XOR with white); drawing the same band a second time inverts them back, so once the mouse is
// released nothing of the band remains and only the finished shape is drawn, in the pen's colour.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>

namespace tavistra {

enum class SketchTool { None, Line, Rectangle, Freehand, Arrow, Circle, Text };

struct SketchPen {
    QColor colour = Qt::black;
    int width = 1;
};

class SketchCanvas {
public:
    // `undoDepth`: how many finished strokes can be taken back.
    explicit SketchCanvas(const SketchPen& pen = {}, int undoDepth = 0);

    // A white surface of that size with a black one-pixel border; no tool, nothing drawn.
    void reset(QSize size);
    // Draws on a copy of the picture (a stored sketch, a photo to mark up); no tool. `hasPicture`: the
    // picture counts as drawn (a stored sketch is stored again).
    void load(const QImage& picture, bool hasPicture = false);

    void chooseTool(SketchTool tool);
    SketchTool tool() const { return m_tool; }
    bool isDragging() const { return m_dragging; }

    // With a grid, the ends of lines and shapes snap to its nearest crossing (free lines do not).
    void setGrid(int step) { m_grid = step; }
    int grid() const { return m_grid; }

    void press(QPoint point);
    void move(QPoint point);
    void release(QPoint point);

    // Writes a label in the pen's colour with its top left corner at the point, as one stroke; blank
    // words write nothing.
    void addText(QPoint point, const QString& text);

    // A mouse button was released with a tool chosen since the last reset or load.
    bool hasPicture() const { return m_hasPicture; }
    bool canUndo() const { return !m_history.isEmpty(); }
    void undo();

    const QImage& image() const { return m_image; }

private:
    bool dragsShape() const;
    QPoint snapped(QPoint point) const;
    void drawShape(QPoint to, const QColor& colour, bool invert);
    void drawFreehand(QPoint point);
    void keepForUndo();

    SketchPen m_pen;
    int m_undoDepth;
    int m_grid = 0;
    QImage m_image;
    SketchTool m_tool = SketchTool::None;
    bool m_dragging = false;
    bool m_hasPicture = false;
    QPoint m_start;
    QPoint m_end;
    QList<QImage> m_history;
};

} // namespace tavistra
