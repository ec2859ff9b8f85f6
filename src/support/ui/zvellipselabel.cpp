/*
 * Paints a label's text itself so that it can be shortened to the space available. Each paint
 * takes the full text, has the subclass shorten it to the width of textArea, and draws the result.
 * The stored text is left unchanged, so widening the label brings back what was cut.
 */
#include "support/ui/zvellipselabel.h"

#include <QPainter>

namespace tavistra {

ShortenedLabel::ShortenedLabel(QWidget* parent) : QLabel(parent) {
    // The text is drawn with drawText, which does not interpret markup, so QLabel must not measure
    // it as rich text either.
    setTextFormat(Qt::PlainText);
}

void ShortenedLabel::setEllipseType(TEllipseType type) {
    m_ellipseType = type;
    update();
}

void ShortenedLabel::setTransparent(bool on) {
    m_transparent = on;
    update();
}

void ShortenedLabel::setShowAccelChar(bool on) {
    m_showAccelChar = on;
    update();
}

QRect ShortenedLabel::textArea() const {
    const int inset = margin();
    return contentsRect().adjusted(inset, inset, -inset, -inset);
}

QString ShortenedLabel::shownText() const {
    return shortened(text(), textArea().width());
}

QSize ShortenedLabel::minimumSizeHint() const {
    if (wordWrap())
        return QLabel::minimumSizeHint();
    // Asking only for the width of the dots lets a layout make the label narrower than its text.
    return {fontMetrics().horizontalAdvance(QStringLiteral("...")), QLabel::minimumSizeHint().height()};
}

void ShortenedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), palette().color(backgroundRole()));
    const QRect area = textArea();
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine) |
                      (m_showAccelChar ? Qt::TextShowMnemonic : 0);
    const QString text = shownText();
    if (isEnabled()) {
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, flags, text);
        return;
    }
    // The light copy, one pixel right and down, must come first; drawn second, it would cover
    // parts of the dark text.
    painter.setPen(palette().color(QPalette::Active, QPalette::Light));
    painter.drawText(area.translated(1, 1), flags, text);
    painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
    painter.drawText(area, flags, text);
}

QString TzvEllipseLabel::shortened(const QString& text, int width) const {
    const TextWidth measure = fontTextWidth(fontMetrics());
    switch (ellipseType()) {
    case TEllipseType::etNone:
        return text;
    case TEllipseType::etEndEllipse:
        return shortenToWidth(text, width, TEllipseType::etEndEllipse, measure);
    default:
        return shortenToWidth(text, width, TEllipseType::etPathEllipse, measure);
    }
}

} // namespace tavistra
