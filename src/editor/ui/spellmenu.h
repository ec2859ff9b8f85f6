#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QContextMenuEvent;
class QMenu;
class QTextCursor;

namespace tavistra {

class Prompter;
class SpellChecker;

// The context menu of a watched text field: over an underlined word it starts with the suggestions,
// "Add to dictionary" and "Ignore All", followed by the field's own items.
class SpellMenu : public QObject {
    Q_OBJECT
public:
    // For a QTextEdit or QPlainTextEdit; the menu lives as long as the field.
    SpellMenu(QAbstractScrollArea* field, SpellChecker& checker, Prompter& prompter);

    // Puts the spelling items for the word at the cursor at the top of `menu`. False when the word there
    // is not misspelt (or checking as you type is off) and nothing was added.
    bool addSpellingItems(QMenu& menu, const QTextCursor& cursor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(QContextMenuEvent* event);
    void replaceWord(QTextCursor word, const QString& replacement);

    QAbstractScrollArea* m_field;
    QPointer<SpellChecker> m_checker;
    Prompter& m_prompter;
};

} // namespace tavistra
