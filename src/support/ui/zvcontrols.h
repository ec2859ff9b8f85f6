#pragma once

#include "support/ui/boundelement.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace tavistra {

// A multi-line edit with side insets, an optional hidden caret and a vertical scroll bar that appears
// only when the lines do not fit; holds the report element it shows. Its element text joins lines with
// CR LF. Tab moves the focus on, as in the program's other edits.
class TzvMemo : public QPlainTextEdit, public BoundElement {
    Q_OBJECT
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(bool hideCaret READ hideCaret WRITE setHideCaret)
    Q_PROPERTY(bool autoScrollBars READ autoScrollBars WRITE setAutoScrollBars)

public:
    explicit TzvMemo(QWidget* parent = nullptr);

    int margin() const { return m_margin; }
    void setMargin(int pixels);
    bool hideCaret() const { return m_hideCaret; }
    void setHideCaret(bool on);
    bool autoScrollBars() const { return m_autoScrollBars; }
    void setAutoScrollBars(bool on);

    // The text with CR LF line ends, and back.
    QString linesText() const;
    void setLinesText(const QString& text);
    // Rows of the font's height that fit, and the lines the text takes.
    int visibleRows() const;
    int lineCount() const;

    QString elementText() const override { return linesText(); }

signals:
    void changed();
    void exited();
    void keyPress(QChar& key);

protected:
    void showElementText(const QString& value) override { setLinesText(value); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateScrollBar();

    int m_margin = 0;
    bool m_hideCaret = false;
    bool m_autoScrollBars = false;
};

// A combo box with a left margin for its edit part; holds the report element it shows. Showing a
// value in a drop-down list selects the last entry equal to it, or none.
class TzvComboBox : public QComboBox, public BoundElement {
    Q_OBJECT
    Q_PROPERTY(int margin READ margin WRITE setMargin)

public:
    explicit TzvComboBox(QWidget* parent = nullptr);

    int margin() const { return m_margin; }
    void setMargin(int pixels);
    // The position of the last entry exactly equal to the text, or -1.
    int indexOfText(const QString& text) const;

    QString elementText() const override { return currentText(); }

signals:
    void changed();
    void exited();
    void keyPress(QChar& key);

protected:
    void showElementText(const QString& value) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyMargin();

    int m_margin = 0;
};

// A group box of the family.
class TzvGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TzvGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
    explicit TzvGroupBox(const QString& title, QWidget* parent = nullptr) : QGroupBox(title, parent) {}
};

// A date or time picker; holds the report element it shows. Its element text is the date or the time
// in the user's short format; a value it cannot read shows emptyValue (when valid).
class TzvDateTime : public QDateTimeEdit, public BoundElement {
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind WRITE setKind)
    Q_PROPERTY(QDateTime emptyValue READ emptyValue WRITE setEmptyValue)

public:
    enum Kind { dtkDate, dtkTime };
    Q_ENUM(Kind)

    explicit TzvDateTime(QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Also sets the display format to the user's short date (with a four-digit year) or time format.
    void setKind(Kind kind);
    QDateTime emptyValue() const { return m_emptyValue; }
    void setEmptyValue(const QDateTime& value) { m_emptyValue = value; }

    QString elementText() const override;

signals:
    void changed();
    void exited();

protected:
    void showElementText(const QString& value) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Kind m_kind = dtkDate;
    QDateTime m_emptyValue;
};

// A number field; holds the report element it shows. A value it cannot read shows emptyValue.
class TzvSpinEdit : public QSpinBox, public BoundElement {
    Q_OBJECT
    Q_PROPERTY(int emptyValue READ emptyValue WRITE setEmptyValue)

public:
    explicit TzvSpinEdit(QWidget* parent = nullptr);

    int emptyValue() const { return m_emptyValue; }
    void setEmptyValue(int value) { m_emptyValue = value; }

    QString elementText() const override { return QString::number(value()); }

signals:
    void changed();
    void exited();

protected:
    void showElementText(const QString& value) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_emptyValue = 0;
};

// A picture, centred and scaled as set; holds the report element that names its file. Showing an
// element loads the file of that bare name from pictureFolder when it exists, else shows nothing.
// Its element text is the bare name of the file shown (empty when none).
class TzvImage : public QWidget, public BoundElement {
    Q_OBJECT
    Q_PROPERTY(bool center READ center WRITE setCenter)
    Q_PROPERTY(bool proportional READ proportional WRITE setProportional)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(QString pictureFolder READ pictureFolder WRITE setPictureFolder)

public:
    explicit TzvImage(QWidget* parent = nullptr);

    bool center() const { return m_center; }
    void setCenter(bool on);
    bool proportional() const { return m_proportional; }
    void setProportional(bool on);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    QString pictureFolder() const { return m_pictureFolder; }
    void setPictureFolder(const QString& folder) { m_pictureFolder = folder; }

    // Loads a picture file; false (and nothing shown) when it cannot be read.
    bool loadPicture(const QString& path);
    // Shows a picture held in memory.
    void showPicture(const QImage& picture);
    void clearPicture();
    const QImage& picture() const { return m_picture; }
    QString pictureFile() const { return m_pictureFile; }
    // Where the picture is drawn in the control.
    QRect pictureRect() const;

    QString elementText() const override;

protected:
    void showElementText(const QString& value) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QString m_pictureFile;
    QString m_pictureFolder;
    bool m_center = false;
    bool m_proportional = false;
    bool m_stretch = false;
};

} // namespace tavistra
