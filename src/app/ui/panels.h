#pragma once

#include <QAbstractButton>
#include <QBrush>
#include <QFrame>
#include <QLabel>

namespace tavistra {

// A panel that paints its own background and border lines, so that its colours stay its own and are
// not handed down to the controls inside it.
class ColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);
    void setFill(const QBrush& fill);
    // An invalid colour draws no line on that side.
    void setLines(const QColor& top, const QColor& sides, const QColor& bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_fill;
    QColor m_top;
    QColor m_sides;
    QColor m_bottom;
};

// The caption bar over the navigation pane and the working area.
class PanelHeader : public QLabel {
    Q_OBJECT
public:
    explicit PanelHeader(const QString& text, QWidget* parent = nullptr);
    void setColors(const QColor& color, bool adaptive, const QColor& line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_fill;
    QColor m_line;
};

// The caption of a collapsible group: a chevron and the bold caption; checked while the group is open.
class GroupCaption : public QAbstractButton {
    Q_OBJECT
public:
    explicit GroupCaption(const QString& text, QWidget* parent = nullptr);
    void setColors(const QColor& color, bool adaptive, const QColor& line);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_fill;
    QColor m_text;
    QColor m_line;
};

} // namespace tavistra
