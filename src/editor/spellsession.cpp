/*
 * Walks a text from start to end by asking the checker for the misspelt words again after each
 * answer and taking the first one at or after the current position. An answer makes progress in
 * one of two ways: it moves the position past the word, or it makes the word known to the checker
 * so that the next search no longer finds it.
 */
#include "editor/spellsession.h"

#include "editor/spellchecker.h"
#include "support/error.h"

#include <QHash>
#include <optional>

namespace tavistra {

namespace {

class SpellSession {
public:
    SpellSession(SpellChecker& checker, SpellText& text, SpellAsker& asker)
        : m_checker(checker), m_text(text), m_asker(asker) {}

    bool run() {
        while (const std::optional<SpellQuestion> question = nextQuestion()) {
            // The lookup is by exact spelling, so after Change All on "teh" a "Teh" is still put
            // to the user.
            const auto known = m_changeAll.constFind(question->misspelt());
            if (known != m_changeAll.cend()) {
                replace(question->word, *known);
                continue;
            }
            if (!answer(*question, m_asker.ask(*question)))
                return false;
        }
        return true;
    }

private:
    std::optional<SpellQuestion> nextQuestion() const {
        // The text is read afresh each time because a replacement shifts the words after it, which
        // makes earlier positions stale.
        const QString text = m_text.text();
        for (const TextWord& word : m_checker.misspeltWords(text)) {
            if (word.start >= m_position)
                return SpellQuestion{text, word, m_checker.suggestions(word.in(text).toString())};
        }
        return std::nullopt;
    }

    bool answer(const SpellQuestion& question, const SpellDecision& decision) {
        const QString misspelt = question.misspelt();
        switch (decision.action) {
        case SpellAction::ChangeAll:
            m_changeAll.insert(misspelt, decision.replacement);
            [[fallthrough]];
        case SpellAction::Change:
            replace(question.word, decision.replacement);
            // The text is changed before the replacement is stored, so a failure to store it does
            // not undo the change.
            guarded([&] { m_checker.learnReplacement(misspelt, decision.replacement); });
            return true;
        case SpellAction::Ignore:
            // Only this occurrence is passed over; the same word further on is asked about again.
            m_position = question.word.end();
            return true;
        case SpellAction::IgnoreAll:
            // The position stays where it is: the checker now knows the word and no longer reports
            // it.
            m_checker.ignoreAll(misspelt);
            return true;
        case SpellAction::AddToDictionary:
            guarded([&] { m_checker.addToDictionary(misspelt); });
            return true;
        case SpellAction::Cancel:
            return false;
        }
        return false;
    }

    // The replacement itself is not checked again: the user chose it.
    void replace(const TextWord& word, const QString& replacement) {
        m_text.replace(word.start, word.length, replacement);
        // Counted with the new length: a 3-letter word at 4 replaced by 5 letters puts the
        // position at 9.
        m_position = word.start + replacement.size();
    }

    template <typename Store> void guarded(Store store) {
        try {
            store();
        } catch (const Error& error) {
            m_asker.failed(error.message());
        }
    }

    SpellChecker& m_checker;
    SpellText& m_text;
    SpellAsker& m_asker;
    QHash<QString, QString> m_changeAll;
    qsizetype m_position = 0;
};

} // namespace

bool checkSpelling(SpellChecker& checker, SpellText& text, SpellAsker& asker) {
    return SpellSession(checker, text, asker).run();
}

} // namespace tavistra
