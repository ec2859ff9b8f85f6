/*
 * Keeps "<" and ">" out of line edits, editable combo boxes and memos. A line edit gets an event
 * filter for typed keys and a validator for changes that arrive by other ways; the memo checks its
 * keyPress signal and its pasted data instead. Each way ends in the same message.
 */
#include "editor/ui/guardedfields.h"

#include "support/prompter.h"
#include "support/ui/keyfilters.h"
#include "support/ui/zvedit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace tavistra {

namespace {

// Refuses any change that would bring "<" or ">" into the field. The message comes once the field
// has finished handling the change.
class AngleBracketValidator : public QValidator {
public:
    AngleBracketValidator(Prompter& prompter, QObject* parent) : QValidator(parent), m_prompter(prompter) {}

    State validate(QString& input, int&) const override {
        if (!containsAngleBracket(input))
            return Acceptable;
        // Validation runs in the middle of the field's change, so the message waits for the event
        // loop. By then the field or the validator may be gone: the timer's context covers the
        // first, the QPointer the second.
        QPointer<const AngleBracketValidator> self(this);
        QTimer::singleShot(0, parent(), [self] {
            if (self)
                showAngleBracketRefusal(self->m_prompter);
        });
        return Invalid;
    }

private:
    Prompter& m_prompter;
};

// Typed "<" and ">" are discarded before the field (or the combo box around it) sees them.
class AngleBracketKeys : public QObject {
public:
    AngleBracketKeys(Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Keys without text, such as the arrows, pass through.
        if (event->type() != QEvent::KeyPress ||
            !containsAngleBracket(static_cast<QKeyEvent*>(event)->text()))
            return QObject::eventFilter(watched, event);
        showAngleBracketRefusal(m_prompter);
        return true;
    }

private:
    Prompter& m_prompter;
};

} // namespace

void showAngleBracketRefusal(Prompter& prompter) {
    prompter.info(KeyFilter::angleBracketCaption(), KeyFilter::angleBracketMessage());
}

bool containsAngleBracket(const QString& text) {
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'));
}

void refuseAngleBrackets(QLineEdit* edit, Prompter& prompter) {
    // The filter swallows a typed bracket before the validator can see it, so one key brings one
    // message. Both objects are children of the edit and go with it.
    edit->installEventFilter(new AngleBracketKeys(prompter, edit));
    edit->setValidator(new AngleBracketValidator(prompter, edit));
}

void refuseAngleBrackets(QComboBox* combo, Prompter& prompter) {
    // A combo box has a line edit only while it is editable, so call this after setEditable(true);
    // otherwise nothing is installed.
    if (combo->lineEdit())
        refuseAngleBrackets(combo->lineEdit(), prompter);
}

GuardedMemo::GuardedMemo(Prompter& prompter, QWidget* parent) : TzvMemo(parent), m_prompter(prompter) {
    connect(this, &TzvMemo::keyPress, this, [this](QChar& key) {
        if (key != QLatin1Char('<') && key != QLatin1Char('>'))
            return;
        // The key comes by reference, so this takes the bracket out of what was typed.
        key = QChar();
        showAngleBracketRefusal(m_prompter);
    });
}

void GuardedMemo::insertFromMimeData(const QMimeData* source) {
    if (source->hasText() && containsAngleBracket(source->text())) {
        showAngleBracketRefusal(m_prompter);
        return;
    }
    TzvMemo::insertFromMimeData(source);
}

void GuardedMemo::focusOutEvent(QFocusEvent* event) {
    // The memo finishes its own handling first, so listeners of focusLost meet it in its settled
    // state.
    TzvMemo::focusOutEvent(event);
    emit focusLost(isLeavingControl(event->reason()));
}

} // namespace tavistra
