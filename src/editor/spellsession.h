#pragma once

// One interactive spell check of a text: the misspelt words are put to the user one after the other and
// the answers applied to the text.

#include "editor/spellwords.h"

#include <QString>
#include <QStringList>

namespace tavistra {

class SpellChecker;

// The checked text, wherever it lives.
class SpellText {
public:
    virtual ~SpellText() = default;
    virtual QString text() const = 0;
    virtual void replace(qsizetype start, qsizetype length, const QString& with) = 0;
};

enum class SpellAction { Change, ChangeAll, Ignore, IgnoreAll, AddToDictionary, Cancel };

struct SpellDecision {
    SpellAction action = SpellAction::Cancel;
    QString replacement; // for Change and Change All
};

struct SpellQuestion {
    QString text;  // the whole text, for the word in its context
    TextWord word; // where the misspelt word is in it
    QStringList suggestions;

    QString misspelt() const { return word.in(text).toString(); }
};

// The person answering: the check dialog, or a script in tests.
class SpellAsker {
public:
    virtual ~SpellAsker() = default;
    virtual SpellDecision ask(const SpellQuestion& question) = 0;
    // A word or replacement could not be stored; the check goes on.
    virtual void failed(const QString& message) = 0;
};

// Runs the check from the start of the text to its end. Words changed with Change All are replaced
// without asking when they come again; every replacement is learned. False when the user cancelled.
bool checkSpelling(SpellChecker& checker, SpellText& text, SpellAsker& asker);

} // namespace tavistra
