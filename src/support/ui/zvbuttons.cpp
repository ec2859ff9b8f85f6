#include "support/ui/zvbuttons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tavistra {

namespace {

// The style's parts of a check box or of a radio button.
struct ButtonParts {
    QStyle::PrimitiveElement mark;
    QStyle::SubElement markRect;
    QStyle::SubElement captionRect;
};

constexpr ButtonParts kCheckBoxParts{QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator,
                                     QStyle::SE_CheckBoxContents};
constexpr ButtonParts kRadioButtonParts{QStyle::PE_IndicatorRadioButton, QStyle::SE_RadioButtonIndicator,
                                        QStyle::SE_RadioButtonContents};

int captionFlags(bool multiLine, Qt::Alignment vertical) {
    return static_cast<int>(Qt::AlignLeft | vertical) | Qt::TextShowMnemonic |
           (multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QRect captionArea(const QAbstractButton* button, const QStyleOptionButton& option, const ButtonParts& parts) {
    QRect caption = button->style()->subElementRect(parts.captionRect, &option, button);
    caption.setTop(option.rect.top());
    caption.setBottom(option.rect.bottom());
    return caption;
}

// Draws the mark beside the first line of a caption that is wrapped and placed as asked.
void paintCaptionButton(QAbstractButton* button, const QStyleOptionButton& option, const ButtonParts& parts,
                        bool multiLine, Qt::Alignment vertical) {
    QStylePainter painter(button);
    const QRect caption = captionArea(button, option, parts);
    const int flags = captionFlags(multiLine, vertical);
    const QRect textBounds = painter.boundingRect(caption, flags, button->text());

    QStyleOptionButton mark(option);
    mark.rect = button->style()->subElementRect(parts.markRect, &option, button);
    mark.rect.moveTop(textBounds.top() + (button->fontMetrics().height() - mark.rect.height()) / 2);
    painter.drawPrimitive(parts.mark, mark);
    painter.drawItemText(caption, flags, option.palette, button->isEnabled(), button->text(),
                         QPalette::WindowText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        focus.rect = textBounds.adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

int captionHeightForWidth(const QAbstractButton* button, QStyleOptionButton option, const ButtonParts& parts,
                          int width) {
    option.rect = QRect(0, 0, width, button->height());
    const QRect caption = captionArea(button, option, parts);
    const QRect text = button->fontMetrics().boundingRect(QRect(0, 0, caption.width(), 1 << 20),
                                                          captionFlags(true, Qt::AlignTop), button->text());
    const int mark = button->style()->subElementRect(parts.markRect, &option, button).height();
    return std::max(text.height(), mark) + 2;
}

} // namespace

// ---- Buttons

TzvButton::TzvButton(QWidget* parent) : TzvButton(QString(), parent) {}

TzvButton::TzvButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    resize(width(), kDefaultHeight);
}

TzvBitBtn::TzvBitBtn(QWidget* parent) : TzvBitBtn(QIcon(), QString(), parent) {}

TzvBitBtn::TzvBitBtn(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent) {
    resize(width(), TzvButton::kDefaultHeight);
}

// ---- Caption layout

bool CaptionLayout::setMultiLine(bool on) {
    const bool changed = m_multiLine != on;
    m_multiLine = on;
    return changed;
}

bool CaptionLayout::setTextAlign(TzvTextAlign align) {
    const bool changed = m_textAlign != align;
    m_textAlign = align;
    return changed;
}

Qt::Alignment CaptionLayout::verticalAlignment() const {
    switch (m_textAlign) {
    case TzvTextAlign::taTop:
        return Qt::AlignTop;
    case TzvTextAlign::taBottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignVCenter;
    }
}

// ---- TzvCheckBox

TzvCheckBox::TzvCheckBox(QWidget* parent) : TzvCheckBox(QString(), parent) {}

TzvCheckBox::TzvCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    resize(width(), kDefaultHeight);
    connect(this, &QCheckBox::stateChanged, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

void TzvCheckBox::setMultiLine(bool on) {
    if (CaptionLayout::setMultiLine(on))
        updateGeometry();
    update();
}

void TzvCheckBox::setTextAlign(TzvTextAlign align) {
    CaptionLayout::setTextAlign(align);
    update();
}

bool TzvCheckBox::hasHeightForWidth() const {
    return multiLine() || QCheckBox::hasHeightForWidth();
}

int TzvCheckBox::heightForWidth(int width) const {
    if (!multiLine())
        return QCheckBox::heightForWidth(width);
    QStyleOptionButton option;
    initStyleOption(&option);
    return captionHeightForWidth(this, option, kCheckBoxParts, width);
}

void TzvCheckBox::paintEvent(QPaintEvent* event) {
    if (!drawsOwnCaption()) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    paintCaptionButton(this, option, kCheckBoxParts, multiLine(), verticalAlignment());
}

bool TzvCheckBox::hitButton(const QPoint& position) const {
    return drawsOwnCaption() ? rect().contains(position) : QCheckBox::hitButton(position);
}

// ---- TzvRadioButton

TzvRadioButton::TzvRadioButton(QWidget* parent) : TzvRadioButton(QString(), parent) {}

TzvRadioButton::TzvRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    resize(width(), kDefaultHeight);
    connect(this, &QRadioButton::toggled, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

void TzvRadioButton::setMultiLine(bool on) {
    if (CaptionLayout::setMultiLine(on))
        updateGeometry();
    update();
}

void TzvRadioButton::setTextAlign(TzvTextAlign align) {
    CaptionLayout::setTextAlign(align);
    update();
}

bool TzvRadioButton::hasHeightForWidth() const {
    return multiLine() || QRadioButton::hasHeightForWidth();
}

int TzvRadioButton::heightForWidth(int width) const {
    if (!multiLine())
        return QRadioButton::heightForWidth(width);
    QStyleOptionButton option;
    initStyleOption(&option);
    return captionHeightForWidth(this, option, kRadioButtonParts, width);
}

void TzvRadioButton::paintEvent(QPaintEvent* event) {
    if (!drawsOwnCaption()) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    paintCaptionButton(this, option, kRadioButtonParts, multiLine(), verticalAlignment());
}

bool TzvRadioButton::hitButton(const QPoint& position) const {
    return drawsOwnCaption() ? rect().contains(position) : QRadioButton::hitButton(position);
}

} // namespace tavistra
