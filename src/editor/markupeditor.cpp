/*
 * Keeps the marks as whole lists: each finished change puts the list it replaces on m_undo,
 * empties m_redo and makes the new list m_shapes. A drag stays in m_drawing from press to release,
 * so that shown() includes it while the marks and the history know nothing of it. Labels and
 * clearing need no drag and go straight to change().
 */
#include "editor/markupeditor.h"

#include <algorithm>

namespace tavistra {

void MarkUpEditor::load(const QList<MarkShape>& shapes) {
    m_loaded = m_shapes = shapes;
    m_drawing.reset();
    m_undo.clear();
    m_redo.clear();
}

QList<MarkShape> MarkUpEditor::shown() const {
    QList<MarkShape> all = m_shapes;
    if (m_drawing)
        all << *m_drawing;
    return all;
}

void MarkUpEditor::chooseTool(MarkTool tool) {
    m_drawing.reset();
    m_tool = tool;
}

void MarkUpEditor::setWidth(int width) {
    m_width = std::clamp(width, kThinestMark, kThickestMark);
}

void MarkUpEditor::press(QPointF at) {
    if (m_tool == MarkTool::Text)
        return;
    // A free line gains a point at each move; a shape's second point follows the mouse.
    m_drawing = MarkShape{m_tool, m_colour, m_width, {at}, {}};
    // The second point starts on the first, so that move() can overwrite last() and leave the
    // starting point alone.
    if (m_tool != MarkTool::Freehand)
        m_drawing->points << at;
}

void MarkUpEditor::move(QPointF at) {
    if (!m_drawing)
        return;
    if (m_tool == MarkTool::Freehand)
        m_drawing->points << at;
    else
        m_drawing->points.last() = at;
}

void MarkUpEditor::release(QPointF at) {
    if (!m_drawing)
        return;
    move(at);
    MarkShape finished = *m_drawing;
    m_drawing.reset();
    // A rectangle dragged out and back to its start is dropped, but a free line that returns there
    // is kept, as its points between differ.
    const auto moved = std::any_of(finished.points.begin(), finished.points.end(), [&](const QPointF& point) {
        return point != finished.points.constFirst();
    });
    if (!moved)
        return;
    QList<MarkShape> shapes = m_shapes;
    shapes << finished;
    change(shapes);
}

void MarkUpEditor::addLabel(QPointF at, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    QList<MarkShape> shapes = m_shapes;
    shapes << MarkShape{MarkTool::Text, m_colour, m_width, {at}, text.trimmed()};
    change(shapes);
}

void MarkUpEditor::clear() {
    if (!m_shapes.isEmpty())
        change({});
}

void MarkUpEditor::change(const QList<MarkShape>& shapes) {
    m_undo << m_shapes;
    m_redo.clear();
    m_shapes = shapes;
}

void MarkUpEditor::undo() {
    if (m_undo.isEmpty())
        return;
    m_redo << m_shapes;
    m_shapes = m_undo.takeLast();
}

void MarkUpEditor::redo() {
    if (m_redo.isEmpty())
        return;
    m_undo << m_shapes;
    m_shapes = m_redo.takeLast();
}

} // namespace tavistra
