/*
 * Turns the dialogs' choices of place and style into numbers and back, places the move dialog
 * beside the pointer, and recognises blank names.
 */
#include "editor/sectionforms.h"

#include "store/reportdocuments.h"

#include <algorithm>

namespace tavistra {

int ListPosition::index() const {
    switch (kind) {
    case Kind::First:
        return 0;
    case Kind::Before:
        return sibling;
    case Kind::Last:
        break;
    }
    return -1;
}

StyleBoxes StyleBoxes::fromBits(int bits) {
    // Other values tick nothing instead of being masked: 5 gives bold and underline, but 9 gives
    // no box at all.
    if (bits < 0 || bits > 7)
        return {};
    return {(bits & StyleBold) != 0, (bits & StyleItalic) != 0, (bits & StyleUnderline) != 0};
}

int StyleBoxes::bits() const {
    return (bold ? StyleBold : 0) | (italic ? StyleItalic : 0) | (underline ? StyleUnderline : 0);
}

QPoint moveDialogPosition(QPoint pointer, QSize dialog, const QRect& mainWindow, const QRect& screen) {
    QPoint place(pointer.x() + 15, pointer.y() - 10);
    const int lowest = mainWindow.top() + mainWindow.height() - dialog.height();
    if (place.y() > lowest)
        place.setY(lowest - 10);
    // std::clamp needs an upper bound that is not below the lower one. std::max ensures it, so a
    // dialog wider than the screen starts at the left edge.
    place.setX(
        std::clamp(place.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - dialog.width())));
    place.setY(
        std::clamp(place.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - dialog.height())));
    return place;
}

bool isBlankName(const QString& name) {
    return name.trimmed().isEmpty();
}

} // namespace tavistra
