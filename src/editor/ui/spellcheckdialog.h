#pragma once

#include "editor/spellsession.h"

#include <QDialog>

class QEventLoop;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;

namespace tavistra {

class Prompter;

// The interactive check ("Spelling"): the misspelt word in its context, suggestions and what to do with
// the word. It stays open from the first word to the last; each question waits for one answer.
class SpellCheckDialog : public QDialog, public SpellAsker {
    Q_OBJECT
public:
    SpellCheckDialog(Prompter& prompter, QWidget* parent = nullptr);
    ~SpellCheckDialog() override;

    SpellDecision ask(const SpellQuestion& question) override;
    void failed(const QString& message) override;

    // Closing the window answers Cancel.
    void reject() override;

signals:
    // A question is on screen and waits for its answer.
    void asking(const QString& word);

private:
    void present(const SpellQuestion& question);
    void answer(SpellAction action);
    void suggestionChosen(QListWidgetItem* item);

    Prompter& m_prompter;
    QTextEdit* m_context;
    QLineEdit* m_changeTo;
    QListWidget* m_suggestions;
    QEventLoop* m_waiting = nullptr;
    SpellDecision m_decision;
};

// The misspelt word with the text around it as rich text: the word red and bold, at most `reach`
// characters either side, cut at blanks and marked with "...".
QString spellContextHtml(const SpellQuestion& question, int reach = 80);

} // namespace tavistra
