/*
 * Adds spelling entries to a text field's standard context menu by catching the context-menu event
 * on the field's viewport. The misspelt word under the pointer is looked up anew for each menu,
 * and the actions capture the word or a cursor selecting it. Choosing a suggestion changes the
 * text first and then tells the checker about the replacement. The field is the parent of the
 * object and so deletes it.
 */
#include "editor/ui/spellmenu.h"

#include "editor/spellchecker.h"
#include "support/error.h"
#include "support/prompter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <memory>

namespace tavistra {

namespace {

// Suggestions beyond this many are dropped from the end of the checker's list.
constexpr int kMostSuggestions = 8;

// The misspelt word the cursor is in or touches, selected; a null cursor when there is none.
QTextCursor misspeltWordAt(const SpellChecker& checker, const QTextCursor& cursor) {
    const QTextBlock block = cursor.block();
    // The checker's offsets count from the start of the block, cursor positions from the start of
    // the document. In a block at 100 a cursor at 105 becomes 5, which still touches a word from 2
    // to 5 because both ends count.
    const qsizetype inBlock = cursor.position() - block.position();
    for (const TextWord& word : checker.misspeltWords(block.text())) {
        if (word.start <= inBlock && inBlock <= word.end()) {
            QTextCursor selected(block);
            selected.setPosition(block.position() + static_cast<int>(word.start));
            selected.setPosition(block.position() + static_cast<int>(word.end()), QTextCursor::KeepAnchor);
            return selected;
        }
    }
    return {};
}

} // namespace

SpellMenu::SpellMenu(QAbstractScrollArea* field, SpellChecker& checker, Prompter& prompter)
    : QObject(field), m_field(field), m_checker(&checker), m_prompter(prompter) {
    // A scroll area gets its context-menu events on the viewport, so a filter on the field itself
    // would not see them there.
    field->viewport()->installEventFilter(this);
}

bool SpellMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu || watched != m_field->viewport())
        return false;
    showMenu(static_cast<QContextMenuEvent*>(event));
    // Consuming the event keeps the field from opening its own menu as well.
    return true;
}

void SpellMenu::showMenu(QContextMenuEvent* event) {
    // The caller owns a standard context menu; the actions added later are its children and go
    // with it.
    std::unique_ptr<QMenu> menu;
    QTextCursor cursor;
    if (auto* rich = qobject_cast<QTextEdit*>(m_field)) {
        menu.reset(rich->createStandardContextMenu());
        // The event was sent to the viewport, so its position is already in the coordinates that
        // cursorForPosition() expects.
        cursor = rich->cursorForPosition(event->pos());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field)) {
        menu.reset(plain->createStandardContextMenu());
        cursor = plain->cursorForPosition(event->pos());
    }
    if (!menu)
        return;
    addSpellingItems(*menu, cursor);
    menu->exec(event->globalPos());
}

bool SpellMenu::addSpellingItems(QMenu& menu, const QTextCursor& cursor) {
    if (!m_checker || !m_checker->options().checkAsYouType || m_field->property("readOnly").toBool())
        return false;
    const QTextCursor word = misspeltWordAt(*m_checker, cursor);
    if (word.isNull())
        return false;
    const QString misspelt = word.selectedText();
    // Null for an empty menu, in which case insertActions() appends.
    QAction* first = menu.actions().value(0);
    QList<QAction*> items;
    const QStringList suggestions = m_checker->suggestions(misspelt).mid(0, kMostSuggestions);
    for (const QString& suggestion : suggestions) {
        auto* item = new QAction(suggestion, &menu);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        connect(item, &QAction::triggered, this, [this, word, suggestion] { replaceWord(word, suggestion); });
        items << item;
    }
    if (suggestions.isEmpty()) {
        items << new QAction(QStringLiteral("(no suggestions)"), &menu);
        items.last()->setEnabled(false);
    }
    // addSeparator() puts the separator at the end of the menu at once; insertActions() below
    // moves it to its place among the new items.
    items << menu.addSeparator();
    items << new QAction(QStringLiteral("Add to dictionary"), &menu);
    connect(items.last(), &QAction::triggered, this, [this, misspelt] {
        try {
            m_checker->addToDictionary(misspelt);
        } catch (const Error& error) {
            m_prompter.error(QStringLiteral("Spelling"), error.message());
        }
    });
    items << new QAction(QStringLiteral("Ignore All"), &menu);
    connect(items.last(), &QAction::triggered, this, [this, misspelt] { m_checker->ignoreAll(misspelt); });
    items << menu.addSeparator();
    menu.insertActions(first, items);
    return true;
}

void SpellMenu::replaceWord(QTextCursor word, const QString& replacement) {
    // Read before insertText(), which replaces the selection and leaves the cursor with none.
    const QString misspelt = word.selectedText();
    word.insertText(replacement);
    if (!m_checker)
        return;
    // The text is already changed here, so an error while learning costs only a message and not
    // the correction.
    try {
        m_checker->learnReplacement(misspelt, replacement);
    } catch (const Error& error) {
        m_prompter.error(QStringLiteral("Spelling"), error.message());
    }
}

} // namespace tavistra
