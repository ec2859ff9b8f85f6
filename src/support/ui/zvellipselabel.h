#pragma once

#include "support/ellipsis.h"

#include <QLabel>

namespace tavistra {

// A label that draws its own text: shortened to its width with "...", "&" shown literally unless
// showAccelChar, its background filled unless transparent, and drawn engraved when disabled.
// Alignment and wordWrap are QLabel's (the horizontal and vertical parts of the alignment).
class ShortenedLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool showAccelChar READ showAccelChar WRITE setShowAccelChar)

public:
    explicit ShortenedLabel(QWidget* parent = nullptr);

    TEllipseType ellipseType() const { return m_ellipseType; }
    void setEllipseType(TEllipseType type);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);

    // The text as drawn in the label's present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    // The text shortened for a width.
    virtual QString shortened(const QString& text, int width) const = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;

    TEllipseType m_ellipseType = TEllipseType::etNone;
    bool m_transparent = false;
    bool m_showAccelChar = true;
};

// A label with the platform's end or path ellipsis, or, for etURLEllipse, the program's own
// shortening that keeps the last "/" or "\" part.
class TzvEllipseLabel : public ShortenedLabel {
    Q_OBJECT

public:
    explicit TzvEllipseLabel(QWidget* parent = nullptr) : ShortenedLabel(parent) {}

protected:
    QString shortened(const QString& text, int width) const override;
};

} // namespace tavistra
