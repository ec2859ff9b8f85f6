#pragma once

#include <QChar>
#include <QKeyEvent>
#include <functional>

namespace tavistra {

// The character a key press types, as a key-press handler sees it: Enter is CR, Tab is TAB, Esc is
// ESC and Backspace is BS; control keys give their control character. QChar() for keys that type
// nothing (arrows, Delete, function keys).
QChar typedCharacter(const QKeyEvent* event);

// Offers the typed character of a key press to a handler that may change it or set it to QChar()
// to drop it, then hands the press on: unchanged, retyped, or not at all. Returns true when the press
// was dealt with here (dropped or retyped).
bool filterTypedKey(QKeyEvent* event, const std::function<void(QChar&)>& handler,
                    const std::function<void(QKeyEvent*)>& deliver);

} // namespace tavistra
