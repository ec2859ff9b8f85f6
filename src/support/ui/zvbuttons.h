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

// A push button with a picture, 23 pixels high unless laid out otherwise.
class TzvBitBtn : public QPushButton {
    Q_OBJECT

public:
    explicit TzvBitBtn(QWidget* parent = nullptr);
    explicit TzvBitBtn(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
};

// What check boxes and radio buttons of the family share: a caption that may wrap (`MultiLine`) and
// sit at the top, centre or bottom (`TextAlign`).
class CaptionLayout {
public:
    bool multiLine() const { return m_multiLine; }
    TzvTextAlign textAlign() const { return m_textAlign; }

protected:
    bool setMultiLine(bool on);
    bool setTextAlign(TzvTextAlign align);
    // Whether the button draws its caption itself rather than the style's way.
    bool drawsOwnCaption() const { return m_multiLine || m_textAlign != TzvTextAlign::taCenter; }
    Qt::Alignment verticalAlignment() const;

private:
    bool m_multiLine = false;
    TzvTextAlign m_textAlign = TzvTextAlign::taCenter;
};

// A check box that tells every change of its state, by the user or by code (`OnChange`); holds the
// report element it shows, written as "Yes" or "No".
class TzvCheckBox : public QCheckBox, public BoundElement, public CaptionLayout {
    Q_OBJECT
    Q_PROPERTY(bool multiLine READ multiLine WRITE setMultiLine)

public:
    static constexpr int kDefaultHeight = 16;
    explicit TzvCheckBox(QWidget* parent = nullptr);
    explicit TzvCheckBox(const QString& text, QWidget* parent = nullptr);

    void setMultiLine(bool on);
    void setTextAlign(TzvTextAlign align);

    QString elementText() const override {
        return isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void changed();

protected:
    void showElementText(const QString& value) override { setChecked(value == QLatin1String("Yes")); }
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

// A radio button that tells every change of its state (`OnChange`), also when another button of its
// group takes the check; holds the report element it shows, written as "Yes" or "No".
class TzvRadioButton : public QRadioButton, public BoundElement, public CaptionLayout {
    Q_OBJECT
    Q_PROPERTY(bool multiLine READ multiLine WRITE setMultiLine)

public:
    static constexpr int kDefaultHeight = 16;
    explicit TzvRadioButton(QWidget* parent = nullptr);
    explicit TzvRadioButton(const QString& text, QWidget* parent = nullptr);

    void setMultiLine(bool on);
    void setTextAlign(TzvTextAlign align);

    QString elementText() const override {
        return isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void changed();

protected:
    void showElementText(const QString& value) override { setChecked(value == QLatin1String("Yes")); }
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace tavistra
