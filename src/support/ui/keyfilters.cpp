/*
 * Catches key presses ahead of the field and decides each by the filter's kind. Presses that type
 * no text go on untouched; a typed one is passed on, swallowed, or swallowed and replaced by text
 * inserted directly. Events other than key presses are not examined.
 */
#include "support/ui/keyfilters.h"

#include "support/desktop.h"
#include "support/prompter.h"
#include "support/textkeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tavistra {

namespace {

// A key press that types text. Shortcuts (Ctrl+C, Ctrl+V, ...), Backspace and Delete are not typing.
bool typesText(const QKeyEvent* key) {
    // These two can carry control characters as text, which the phone and number kinds would
    // refuse, leaving the user unable to erase.
    if (key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // These keys can carry text as well; swallowing them would stop focus changes, default buttons
    // and closing by Escape.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return ||
        key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
        return false;
    return true;
}

// Inserts at the cursor and replaces any selection, as typing would.
void insertText(QObject* target, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->insert(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
        plain->insertPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(target))
        rich->insertPlainText(text);
}

} // namespace

KeyFilter::KeyFilter(QObject* parent, Kind kind, Prompter* prompter, Desktop* desktop)
    : QObject(parent), m_kind(kind), m_prompter(prompter), m_desktop(desktop) {}

KeyFilter* KeyFilter::install(QWidget* widget, Kind kind, Prompter* prompter, Desktop* desktop) {
    QObject* target = widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        target = combo->lineEdit();
    // The widget owns the filter even when the combo box's inner line edit is what it watches.
    auto* filter = new KeyFilter(widget, kind, prompter, desktop);
    target->installEventFilter(filter);
    return filter;
}

QString KeyFilter::angleBracketMessage() {
    return QStringLiteral("Text cannot contain these characters: <>");
}

QString KeyFilter::angleBracketCaption() {
    return QStringLiteral("Tolvane Editor");
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!typesText(key))
        return false;
    const QString text = key->text();
    switch (m_kind) {
    case PhoneBeep:
    case PhoneSilent:
    case NumberBeep:
        // A press can carry several characters, and one refused character drops them all: "12a"
        // enters nothing.
        for (QChar c : text) {
            const bool accepted = m_kind == NumberBeep ? isNumberKey(c) : isPhoneKey(c);
            if (!accepted) {
                // A null Desktop costs only the sound; the press is refused either way.
                if (m_kind != PhoneSilent && m_desktop)
                    m_desktop->beep();
                return true;
            }
        }
        return false;
    case Capitals: {
        QString upper;
        for (QChar c : text)
            upper += zipKey(c);
        // "A" or "7" comes out unchanged and is left to the field; "a" is swallowed and inserted
        // as "A".
        if (upper == text)
            return false;
        insertText(watched, upper);
        return true;
    }
    case NoAngleBracket:
        if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('>')))
            return false;
        if (m_prompter)
            m_prompter->show(
                {angleBracketCaption(), angleBracketMessage(), PromptIcon::Warning, PromptButtons::Ok});
        return true;
    }
    return false;
}

} // namespace tavistra
