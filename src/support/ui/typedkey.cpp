/*
 * Reduces a key press to one character, lets a handler change it, and delivers a changed press as
 * a new event.
 */
#include "support/ui/typedkey.h"

namespace tavistra {

QChar typedCharacter(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(u'\r');
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar(u'\t');
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Delete:
        return QChar();
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || text.at(0) == QChar(127))
        return QChar();
    return text.at(0);
}

bool filterTypedKey(QKeyEvent* event, const std::function<void(QChar&)>& handler,
                    const std::function<void(QKeyEvent*)>& deliver) {
    const QChar typed = typedCharacter(event);
    // Keys that type nothing never reach the handler.
    if (typed.isNull())
        return false;
    QChar key = typed;
    handler(key);
    if (key == typed)
        return false;
    if (!key.isNull()) {
        // Only the text differs: "a" changed to "A" keeps its key code and modifiers. The deliver
        // function must not lead back here, or the handler would run again.
        QKeyEvent retyped(QEvent::KeyPress, event->key(), event->modifiers(), QString(key),
                          event->isAutoRepeat());
        deliver(&retyped);
    }
    event->accept();
    return true;
}

} // namespace tavistra
