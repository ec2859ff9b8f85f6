#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>

namespace tavistra {

class SpellChecker;

// Underlines the misspelt words of a document with a red wavy line while checking as you type is on,
// and looks again whenever the known words or the options change.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellHighlighter(SpellChecker& checker, QTextDocument* document);

    // Underlines the whole document again without the field reporting a change of its text.
    void refresh();

protected:
    void highlightBlock(const QString& text) override;

private:
    QPointer<SpellChecker> m_checker;
};

} // namespace tavistra
