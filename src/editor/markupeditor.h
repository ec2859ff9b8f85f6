#pragma once

// Drawing marks on a photo: the chosen tool, colour and width; a shape dragged out from press to release
// (a free line follows every point between); a text label placed at a point; Undo and Redo of each
// finished change. Points are fractions of the picture's width and height, as the marks are stored.

#include "editor/markup.h"

#include <optional>

namespace tavistra {

class MarkUpEditor {
public:
    // Starts on these marks, with no history.
    void load(const QList<MarkShape>& shapes);

    // The finished marks, and the one being dragged out after them.
    const QList<MarkShape>& shapes() const { return m_shapes; }
    QList<MarkShape> shown() const;
    // The marks differ from the ones loaded.
    bool changed() const { return m_shapes != m_loaded; }

    void chooseTool(MarkTool tool);
    MarkTool tool() const { return m_tool; }
    void setColour(const QColor& colour) { m_colour = colour; }
    const QColor& colour() const { return m_colour; }
    void setWidth(int width);
    int width() const { return m_width; }

    // Dragging out a shape with any tool but Text; a press and release on one point leaves nothing.
    void press(QPointF at);
    void move(QPointF at);
    void release(QPointF at);
    // A label in the chosen colour starting at that point; blank words leave nothing.
    void addLabel(QPointF at, const QString& text);
    // Takes every mark off, as one change.
    void clear();

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo();
    void redo();

private:
    void change(const QList<MarkShape>& shapes);

    QList<MarkShape> m_loaded;
    QList<MarkShape> m_shapes;
    std::optional<MarkShape> m_drawing;
    QList<QList<MarkShape>> m_undo;
    QList<QList<MarkShape>> m_redo;
    MarkTool m_tool = MarkTool::Arrow;
    QColor m_colour = markColours().constFirst().colour;
    int m_width = 2;
};

} // namespace tavistra
