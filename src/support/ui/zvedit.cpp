/*
 * Extends Qt's line edit with a key hook and the report element's write-back: changes emit
 * changed() and leaving emits exited(), each followed by its write-back call.
 */
#include "support/ui/zvedit.h"

#include "support/ui/typedkey.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tavistra {

bool isLeavingControl(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

TzvEdit::TzvEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        emit changed();
        writeBackOnChange();
    });
}

void TzvEdit::setMargin(int pixels) {
    m_margin = std::max(0, pixels);
    setTextMargins(m_margin, 0, m_margin, 0);
}

void TzvEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Handled ahead of the key filter, so this Enter emits no keyPress.
    if (m_tabOnEnter && enter) {
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (filterTypedKey(
            event, [this](QChar& key) { emit keyPress(key); },
            [this](QKeyEvent* retyped) { QLineEdit::keyPressEvent(retyped); }))
        return;
    QLineEdit::keyPressEvent(event);
}

void TzvEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!isLeavingControl(event->reason()))
        return;
    // Done before exited(), so a handler may still place the caret or selection itself. Caret
    // position 0 also scrolls a long text back to its beginning.
    deselect();
    setCursorPosition(0);
    emit exited();
    writeBackOnExit();
}

} // namespace tavistra
