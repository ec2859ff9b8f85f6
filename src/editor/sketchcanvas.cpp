/*
 * Draws strokes, shapes and labels straight onto one image and can take them back. A press keeps a
 * copy of the picture and starts a drag, moves redraw the band or extend the free line, and the
 * release replaces the band with the finished shape. Erasing the band works only while m_tool,
 * m_start and m_end are what they were when it was drawn, so code that changes them during a drag
 * has to erase it first. Undo puts the kept copies back, latest first.
 */
#include "editor/sketchcanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tavistra {

namespace {

// The finished shape of a dragging tool between two points.
QPainterPath shapePath(SketchTool tool, QPoint from, QPoint to, int width) {
    QPainterPath path;
    switch (tool) {
    case SketchTool::Line:
        path.moveTo(from);
        path.lineTo(to);
        break;
    case SketchTool::Rectangle:
        // The outline through the four corners as lines, never filled.
        path.moveTo(from);
        path.lineTo(from.x(), to.y());
        path.lineTo(to);
        path.lineTo(to.x(), from.y());
        path.lineTo(from);
        break;
    case SketchTool::Circle:
        // A drag up or to the left gives a negative height or width; normalising makes it the same
        // ellipse.
        path.addEllipse(QRectF(from, to).normalized());
        break;
    case SketchTool::Arrow: {
        path.moveTo(from);
        path.lineTo(to);
        const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        // The barbs are 10 pixels long up to pen width 2, then grow: 12 at width 3. For an arrow
        // from (0, 0) to (100, 0) at width 1 the angle is 0, and the barbs start at about (91, -5)
        // and (91, 5).
        const qreal head = std::max(10, 4 * width);
        const auto barb = [&](qreal turn) {
            return QPointF(to) - QPointF(head * std::cos(angle + turn), head * std::sin(angle + turn));
        };
        path.moveTo(barb(qDegreesToRadians(30.0)));
        path.lineTo(to);
        path.lineTo(barb(qDegreesToRadians(-30.0)));
        break;
    }
    case SketchTool::None:
    case SketchTool::Freehand:
    case SketchTool::Text:
        break;
    }
    return path;
}

} // namespace

SketchCanvas::SketchCanvas(const SketchPen& pen, int undoDepth) : m_pen(pen), m_undoDepth(undoDepth) {}

void SketchCanvas::reset(QSize size) {
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height.
    // Without the adjustment the right and bottom border would fall outside the surface.
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    painter.end();
    load(surface);
}

void SketchCanvas::load(const QImage& picture, bool hasPicture) {
    // Inverting pixels needs a format with the raster operations.
    m_image = picture.convertToFormat(QImage::Format_RGB32);
    m_tool = SketchTool::None;
    m_dragging = false;
    m_hasPicture = hasPicture;
    m_history.clear();
}

void SketchCanvas::chooseTool(SketchTool tool) {
    // Must come before m_tool changes, because drawShape takes the band's form from the current
    // tool.
    if (m_dragging && dragsShape())
        drawShape(m_end, Qt::white, true);
    m_dragging = false;
    m_tool = tool;
}

bool SketchCanvas::dragsShape() const {
    return m_tool != SketchTool::None && m_tool != SketchTool::Freehand && m_tool != SketchTool::Text;
}

QPoint SketchCanvas::snapped(QPoint point) const {
    if (m_grid <= 0 || !dragsShape())
        return point;
    // With a grid of 20, 29 goes to 20 and 31 goes to 40.
    const auto nearest = [this](int value) { return qRound(static_cast<double>(value) / m_grid) * m_grid; };
    return {nearest(point.x()), nearest(point.y())};
}

void SketchCanvas::addText(QPoint point, const QString& text) {
    if (text.trimmed().isEmpty() || m_dragging)
        return;
    keepForUndo();
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(m_pen.colour);
    // drawText puts the baseline at its point, so the ascent is added to bring the top of the
    // letters there.
    painter.drawText(point + QPoint(0, QFontMetrics(font).ascent()), text.trimmed());
    m_hasPicture = true;
}

void SketchCanvas::press(QPoint point) {
    if (m_tool == SketchTool::None || m_tool == SketchTool::Text || m_dragging)
        return;
    point = snapped(point);
    keepForUndo();
    m_start = m_end = point;
    m_dragging = true;
    // The band is on the picture from the first moment, so that every later drawing of it takes
    // itself away again.
    if (dragsShape())
        drawShape(m_end, Qt::white, true);
}

void SketchCanvas::move(QPoint point) {
    if (!m_dragging)
        return;
    if (!dragsShape()) {
        drawFreehand(point);
        return;
    }
    drawShape(m_end, Qt::white, true);
    m_end = snapped(point);
    drawShape(m_end, Qt::white, true);
}

// The pointer's position is not used: the finished shape ends where the press or the last move
// left m_end.
void SketchCanvas::release(QPoint) {
    if (m_tool == SketchTool::None || m_tool == SketchTool::Text)
        return;
    if (m_dragging && dragsShape()) {
        drawShape(m_end, Qt::white, true);
        drawShape(m_end, m_pen.colour, false);
    }
    m_dragging = false;
    m_hasPicture = true;
}

void SketchCanvas::undo() {
    // Exchanging the picture under a visible band would make the next erasing draw the band
    // instead.
    if (m_dragging || m_history.isEmpty())
        return;
    m_image = m_history.takeLast();
}

void SketchCanvas::drawShape(QPoint to, const QColor& colour, bool invert) {
    QPainter painter(&m_image);
    if (invert)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(colour, m_pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shapePath(m_tool, m_start, to, m_pen.width));
}

// A fast pointer reports points far apart: the stroke joins each one to the last, so it never breaks
// into dots.
void SketchCanvas::drawFreehand(QPoint point) {
    QPainter painter(&m_image);
    painter.setPen(QPen(m_pen.colour, m_pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(m_end, point);
    m_end = point;
}

void SketchCanvas::keepForUndo() {
    if (m_undoDepth <= 0)
        return;
    // QImage shares its pixels until one copy is painted on, so this costs little before the
    // stroke draws. With a depth of 50, the 51st stroke drops the oldest copy.
    m_history.append(m_image);
    if (m_history.size() > m_undoDepth)
        m_history.removeFirst();
}

} // namespace tavistra
