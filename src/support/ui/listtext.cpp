/*
 * Selects a stored text in a combo box with its signals blocked, so that showing a value does not
 * pass for a user's choice.
 */
#include "support/ui/listtext.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace tavistra {

void selectListText(QComboBox* list, const QString& text) {
    const QSignalBlocker block(list);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    // Among equal entries the last wins; among trimmed matches, the first.
    int index = int(entries.lastIndexOf(text));
    for (int i = 0; index < 0 && !text.isEmpty() && i < entries.size(); ++i) {
        if (entries.at(i).trimmed() == text.trimmed())
            index = i;
    }
    if (index < 0 && !text.isEmpty()) {
        list->addItem(text);
        index = list->count() - 1;
    }
    // Still -1 for an empty text without an empty entry, which clears the selection.
    list->setCurrentIndex(index);
}

void setListText(QComboBox* list, const QString& text) {
    const QSignalBlocker block(list);
    if (list->isEditable())
        list->setEditText(text);
    else
        selectListText(list, text);
}

} // namespace tavistra
