#pragma once

#include "editor/ui/spellcheck.h"

#include <QObject>

class QAbstractScrollArea;
class QTextDocument;
class QWidget;

namespace tavistra {

class Prompter;
class SpellChecker;
class SpellText;

// Spell checking of text fields on the program's spell-check service: the check dialog, underlining as
// you type with its context menu, and the configuration dialog.
class DictionarySpellCheck : public QObject, public SpellCheck {
    Q_OBJECT
public:
    DictionarySpellCheck(SpellChecker& checker, Prompter& prompter, QObject* parent = nullptr);

    bool check(QTextEdit* field, bool completionMessage) override;
    bool check(QPlainTextEdit* field, bool completionMessage) override;
    bool check(QLineEdit* field, bool completionMessage) override;

    void watch(QTextEdit* field) override;
    void watch(QPlainTextEdit* field) override;

    void configure() override;

    SpellChecker& checker() const { return m_checker; }

private:
    bool run(QWidget* field, SpellText& text, bool completionMessage);
    void watchDocument(QAbstractScrollArea* field, QTextDocument* document);

    SpellChecker& m_checker;
    Prompter& m_prompter;
};

} // namespace tavistra
