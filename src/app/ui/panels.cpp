/*
 * Paints coloured panels, header bars and collapsible captions by hand, from colours that the
 * setters store and the paint handlers read. The setters end in update, which schedules a repaint
 * rather than painting at once, so several calls in a row can share one paint. The header and the
 * group caption derive their fill from panelFill and their text colour from textOn, both fed with
 * the same base colour.
 */
#include "app/ui/panels.h"

#include "app/menustyles.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace tavistra {

namespace {
constexpr int kHeaderPaddingX = 10;
constexpr int kHeaderPaddingY = 5;
constexpr int kChevron = 9;
} // namespace

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {}

void ColorPanel::setFill(const QBrush& fill) {
    m_fill = fill;
    update();
}

void ColorPanel::setLines(const QColor& top, const QColor& sides, const QColor& bottom) {
    m_top = top;
    m_sides = sides;
    m_bottom = bottom;
    update();
}

// Later fills cover earlier ones where they meet: the side lines take the top corners and the
// bottom line takes the lower ones. A default brush or an invalid colour skips its part.
void ColorPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (m_fill.style() != Qt::NoBrush)
        painter.fillRect(area, m_fill);
    if (m_top.isValid())
        painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), m_top);
    if (m_sides.isValid()) {
        painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), m_sides);
        painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), m_sides);
    }
    if (m_bottom.isValid())
        painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), m_bottom);
}

PanelHeader::PanelHeader(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setContentsMargins(kHeaderPaddingX, kHeaderPaddingY, kHeaderPaddingX, kHeaderPaddingY);
}

void PanelHeader::setColors(const QColor& color, bool adaptive, const QColor& line) {
    m_fill = panelFill(color, adaptive);
    m_line = line;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, textOn(color));
    setPalette(colors);
    update();
}

// The inner block ends the painter before QLabel paints, because two painters cannot be active on
// one widget at a time. The label then draws its text over the fill.
void PanelHeader::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
        if (m_line.isValid())
            painter.fillRect(QRect(0, height() - 1, width(), 1), m_line);
    }
    QLabel::paintEvent(event);
}

GroupCaption::GroupCaption(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setChecked(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void GroupCaption::setColors(const QColor& color, bool adaptive, const QColor& line) {
    m_fill = panelFill(color, adaptive);
    m_text = textOn(color);
    m_line = line;
    update();
}

QSize GroupCaption::sizeHint() const {
    const QFontMetrics metrics(font());
    // The width matches the layout in paintEvent: 6 + 9 + 6 pixels up to the text and 6 after it
    // make 27. A text 80 pixels wide therefore asks for 107.
    return {kChevron + 3 * 6 + metrics.horizontalAdvance(text()), metrics.height() + 2 * kHeaderPaddingY};
}

void GroupCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    if (m_line.isValid())
        painter.fillRect(QRect(0, height() - 1, width(), 1), m_line);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_text, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF centre(6 + kChevron / 2.0, height() / 2.0);
    // half is 9 / 2 - 1 = 3.5, so the open chevron is 7 wide and 3.5 high, and the closed one has
    // the same shape turned on its side.
    const qreal half = kChevron / 2.0 - 1;
    QPainterPath chevron;
    if (isChecked()) { // open: pointing down
        chevron.moveTo(centre + QPointF(-half, -half / 2));
        chevron.lineTo(centre + QPointF(0, half / 2));
        chevron.lineTo(centre + QPointF(half, -half / 2));
    } else {
        chevron.moveTo(centre + QPointF(-half / 2, -half));
        chevron.lineTo(centre + QPointF(half / 2, 0));
        chevron.lineTo(centre + QPointF(-half / 2, half));
    }
    painter.drawPath(chevron);

    painter.setPen(m_text);
    const QRect textArea = rect().adjusted(6 + kChevron + 6, 0, -6, 0);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textArea.adjusted(-2, 3, 2, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace tavistra
