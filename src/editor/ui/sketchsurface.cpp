/*
 * Hands mouse events to a SketchCanvas and repaints from its image, so the picture lives in the
 * canvas and the widget keeps no pixels of its own. The widget is as large as the image, which
 * makes mouse positions image coordinates without conversion. The tool buttons write the chosen
 * tool into a canvas, and the surface reads it from its canvas on press and release. Both classes
 * hold the canvas by reference, so it must outlive them.
 */
#include "editor/ui/sketchsurface.h"

#include "support/ui/zvbuttons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace tavistra {

SketchSurface::SketchSurface(SketchCanvas& canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas) {
    setObjectName(QStringLiteral("Image1"));
    setCursor(Qt::CrossCursor);
    refresh();
}

void SketchSurface::refresh() {
    // Anything that gives the canvas an image of another size has to be followed by this call, or
    // widget and image coordinates no longer cover the same area.
    setFixedSize(m_canvas.image().size());
    update();
}

void SketchSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int step = m_canvas.grid();
    if (step <= 0) {
        painter.drawImage(0, 0, m_canvas.image());
        return;
    }
    // The grid is shown under the drawing, never drawn into the sketch: the sketch is multiplied over
    // it, so its white lets the grid through and a line on a grid line stays black.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(190, 210, 235));
    // Starts one step in, so no line lies on the left edge: a step of 20 and a width of 60 give
    // lines at 20 and 40.
    for (int x = step; x < width(); x += step)
        painter.drawLine(x, 0, x, height());
    for (int y = step; y < height(); y += step)
        painter.drawLine(0, y, width(), y);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(0, 0, m_canvas.image());
}

void SketchSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A label is complete with the press, so drawn() is emitted here and the release handler
    // leaves the Text tool out.
    if (m_canvas.tool() == SketchTool::Text) {
        if (m_askText)
            m_canvas.addText(event->position().toPoint(), m_askText());
        update();
        emit drawn();
        return;
    }
    m_canvas.press(event->position().toPoint());
    update();
}

void SketchSurface::mouseMoveEvent(QMouseEvent* event) {
    m_canvas.move(event->position().toPoint());
    update();
}

void SketchSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_canvas.tool() == SketchTool::Text)
        return;
    m_canvas.release(event->position().toPoint());
    update();
    emit drawn();
}

const QList<SketchToolButtons::Entry>& SketchToolButtons::drawingTools() {
    static const QList<Entry> tools{{SketchTool::Line, "btnLine", "Line"},
                                    {SketchTool::Rectangle, "btnRect", "Rectangle"},
                                    {SketchTool::Freehand, "btnFreehand", "Freehand"}};
    return tools;
}

SketchToolButtons::SketchToolButtons(SketchCanvas& canvas, const QList<Entry>& tools, QWidget* owner)
    : QObject(owner), m_canvas(canvas), m_group(new QButtonGroup(this)) {
    for (const Entry& entry : tools) {
        auto* button = new TzvButton(QString::fromLatin1(entry.caption), owner);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setCheckable(true);
        // The tool's enum value is the button's id, which lets the click handler below cast the id
        // straight back to a tool.
        m_group->addButton(button, static_cast<int>(entry.tool));
    }
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { m_canvas.chooseTool(static_cast<SketchTool>(id)); });
}

void SketchToolButtons::addTo(QHBoxLayout* row) const {
    for (QAbstractButton* button : m_group->buttons())
        row->addWidget(button);
}

void SketchToolButtons::releaseAll() {
    // An exclusive group keeps one button pressed; it lets go only while it is not exclusive.
    m_group->setExclusive(false);
    for (QAbstractButton* button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
    // setChecked() does not emit idClicked, so the canvas must be told separately.
    m_canvas.chooseTool(SketchTool::None);
}

} // namespace tavistra
