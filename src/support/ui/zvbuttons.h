#pragma once

#include "support/ui/boundelement.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace tavistra {

// Vertical placement of a check box's or radio button's caption (`TzvTextAlign`).
enum class TzvTextAlign { taTop, taCenter, taBottom };

// A push button of the family: 23 pixels high unless laid out otherwise.
class TzvButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int kDefaultHeight = 23;
    explicit TzvButton(QWidget* parent = nullptr);
    explicit TzvButton(const QString& text, QWidget* parent = nullptr);
};

// A button of the family named `objectName`, the way the windows make their command buttons.
TzvButton* namedButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

// A push button with a picture, 23 pixels high unless laid out otherwise.
class TzvBitBtn : public QPushButton {
    Q_OBJECT

public:
    explicit TzvBitBtn(QWidget* parent = nullptr);
    explicit TzvBitBtn(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
};

// What check boxes and radio buttons of the family share: a caption that may wrap (`MultiLine`) and
// sit at the top, centre or bottom (`TextAlign`), and the report element the button shows, written as
// "Yes" or "No". Made for QCheckBox and QRadioButton.
template <typename Button> class CaptionButton : public Button, public BoundElement {
public:
    static constexpr int kDefaultHeight = 16;
    CaptionButton(const QString& text, QWidget* parent);

    bool multiLine() const { return m_multiLine; }
    void setMultiLine(bool on);
    TzvTextAlign textAlign() const { return m_textAlign; }
    void setTextAlign(TzvTextAlign align);

    QString elementText() const override {
        return this->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void showElementText(const QString& value) override { this->setChecked(value == QLatin1String("Yes")); }
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    // Whether the button draws its caption itself rather than the style's way.
    bool drawsOwnCaption() const { return m_multiLine || m_textAlign != TzvTextAlign::taCenter; }
    Qt::Alignment verticalAlignment() const;

    bool m_multiLine = false;
    TzvTextAlign m_textAlign = TzvTextAlign::taCenter;
};

extern template class CaptionButton<QCheckBox>;
extern template class CaptionButton<QRadioButton>;

// A check box that tells every change of its state, by the user or by code (`OnChange`).
class TzvCheckBox : public CaptionButton<QCheckBox> {
    Q_OBJECT
    Q_PROPERTY(bool multiLine READ multiLine WRITE setMultiLine)

public:
    explicit TzvCheckBox(QWidget* parent = nullptr);
    explicit TzvCheckBox(const QString& text, QWidget* parent = nullptr);

signals:
    void changed();
};

// A radio button that tells every change of its state (`OnChange`), also when another button of its
// group takes the check.
class TzvRadioButton : public CaptionButton<QRadioButton> {
    Q_OBJECT
    Q_PROPERTY(bool multiLine READ multiLine WRITE setMultiLine)

public:
    explicit TzvRadioButton(QWidget* parent = nullptr);
    explicit TzvRadioButton(const QString& text, QWidget* parent = nullptr);

signals:
    void changed();
};

} // namespace tavistra
