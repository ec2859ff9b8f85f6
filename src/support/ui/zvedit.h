#pragma once

#include "support/ui/boundelement.h"

#include <QLineEdit>

namespace tavistra {

// A single-line edit with inner margins, Enter acting as Tab (`TabOnEnter`) and a key-press hook,
// that holds the report element it shows. Leaving it clears the selection and puts the caret at the
// start.
class TzvEdit : public QLineEdit, public BoundElement {
    Q_OBJECT
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(bool tabOnEnter READ tabOnEnter WRITE setTabOnEnter)

public:
    explicit TzvEdit(QWidget* parent = nullptr);

    // Left and right inner margin in pixels; negative values are stored as 0.
    int margin() const { return m_margin; }
    void setMargin(int pixels);
    // Enter moves the focus to the next control, Shift+Enter to the previous one; the key is consumed.
    bool tabOnEnter() const { return m_tabOnEnter; }
    void setTabOnEnter(bool on) { m_tabOnEnter = on; }

    QString elementText() const override { return text(); }

signals:
    // The text changed, by the user or by code (`OnChange`).
    void changed();
    // The focus left the control for another control of the program (`OnExit`).
    void exited();
    // First, for every character typed; a handler may change it or set it to QChar() to drop it
    // (`OnKeyPress`).
    void keyPress(QChar& key);

protected:
    void showElementText(const QString& value) override { setText(value); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_margin = 0;
    bool m_tabOnEnter = false;
};

// Whether losing the focus for this reason means the user left the control: not when a menu pops up
// or another application's window becomes active.
bool isLeavingControl(Qt::FocusReason reason);

} // namespace tavistra
