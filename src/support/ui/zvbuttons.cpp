/*
 * Sizes and paints the family's push buttons, check boxes and radio buttons. The latter two share
 * one template, which leaves drawing and hit testing to Qt while the caption is a single centred
 * line and otherwise does both itself. Painting and measuring go through the same captionArea and
 * captionFlags, so the height reported to a layout matches the text as drawn. A change of state
 * emits changed() and then calls writeBackOnChange().
 */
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

// The argument only selects the overload; its value is not read. A CaptionButton converts to its
// Qt base class, so each instantiation gets its own parts at compile time.
const ButtonParts& partsOf(const QCheckBox*) {
    return kCheckBoxParts;
}

const ButtonParts& partsOf(const QRadioButton*) {
    return kRadioButtonParts;
}

int captionFlags(bool multiLine, Qt::Alignment vertical) {
    return static_cast<int>(Qt::AlignLeft | vertical) | Qt::TextShowMnemonic |
           (multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// Takes the left and right edges from the style but stretches the area to the button's full
// height, so that top and bottom alignment have the whole button to work in.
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
    // Centres the mark on the first text line: a 13 pixel mark beside a 17 pixel font starts 2
    // pixels below the text's top.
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

// Wraps the caption in the width the style leaves for it; the height of 1 << 20 pixels is only
// there so as not to limit the text. The taller of text and mark counts, plus 2 pixels: text of 34
// and a mark of 13 give 36.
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

// Without a parent, the caller owns the button until it is given one.
TzvButton* namedButton(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* button = new TzvButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

TzvBitBtn::TzvBitBtn(QWidget* parent) : TzvBitBtn(QIcon(), QString(), parent) {}

TzvBitBtn::TzvBitBtn(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent) {
    resize(width(), TzvButton::kDefaultHeight);
}

// ---- Check boxes and radio buttons

template <typename Button>
CaptionButton<Button>::CaptionButton(const QString& text, QWidget* parent) : Button(text, parent) {
    this->resize(this->width(), kDefaultHeight);
}

template <typename Button> void CaptionButton<Button>::setMultiLine(bool on) {
    if (m_multiLine != on) {
        m_multiLine = on;
        // The wrapping decides hasHeightForWidth and heightForWidth, so the layout must ask again;
        // a repaint alone would keep the old height.
        this->updateGeometry();
    }
    this->update();
}

template <typename Button> void CaptionButton<Button>::setTextAlign(TzvTextAlign align) {
    m_textAlign = align;
    this->update();
}

template <typename Button> bool CaptionButton<Button>::hasHeightForWidth() const {
    return m_multiLine || Button::hasHeightForWidth();
}

template <typename Button> int CaptionButton<Button>::heightForWidth(int width) const {
    if (!m_multiLine)
        return Button::heightForWidth(width);
    QStyleOptionButton option;
    this->initStyleOption(&option);
    return captionHeightForWidth(this, option, partsOf(this), width);
}

template <typename Button> void CaptionButton<Button>::paintEvent(QPaintEvent* event) {
    if (!drawsOwnCaption()) {
        Button::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    this->initStyleOption(&option);
    paintCaptionButton(this, option, partsOf(this), m_multiLine, verticalAlignment());
}

// The style's hit area follows the style's own caption placement, which does not hold for a
// caption drawn here, so the whole button reacts instead.
template <typename Button> bool CaptionButton<Button>::hitButton(const QPoint& position) const {
    return drawsOwnCaption() ? this->rect().contains(position) : Button::hitButton(position);
}

template <typename Button> Qt::Alignment CaptionButton<Button>::verticalAlignment() const {
    switch (m_textAlign) {
    case TzvTextAlign::taTop:
        return Qt::AlignTop;
    case TzvTextAlign::taBottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignVCenter;
    }
}

// The header declares these instantiations extern and the members are defined here, so another
// button type needs a line here and a partsOf overload.
template class CaptionButton<QCheckBox>;
template class CaptionButton<QRadioButton>;

// ---- TzvCheckBox

TzvCheckBox::TzvCheckBox(QWidget* parent) : TzvCheckBox(QString(), parent) {}

TzvCheckBox::TzvCheckBox(const QString& text, QWidget* parent) : CaptionButton(text, parent) {
    connect(this, &QCheckBox::stateChanged, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

// ---- TzvRadioButton

TzvRadioButton::TzvRadioButton(QWidget* parent) : TzvRadioButton(QString(), parent) {}

TzvRadioButton::TzvRadioButton(const QString& text, QWidget* parent) : CaptionButton(text, parent) {
    // Unlike clicked, toggled also fires when code changes the check. Moving the check within a
    // group emits changed() from both buttons involved.
    connect(this, &QRadioButton::toggled, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

} // namespace tavistra
