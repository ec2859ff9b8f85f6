#pragma once

// Showing a stored text in a drop-down list.

#include <QString>

class QComboBox;

namespace tavistra {

// Shows a text in a fixed list: the entry equal to it, else the entry equal to it without surrounding
// blanks; a text the list does not hold is added to it, so that a stored value is never lost.
void selectListText(QComboBox* list, const QString& text);

// An editable list shows any text; a fixed one only its entries (as selectListText).
void setListText(QComboBox* list, const QString& text);

} // namespace tavistra
