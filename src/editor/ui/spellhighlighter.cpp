#include "editor/ui/spellhighlighter.h"

#include "editor/spellchecker.h"

namespace tavistra {

SpellHighlighter::SpellHighlighter(SpellChecker& checker, QTextDocument* document)
    : QSyntaxHighlighter(document), m_checker(&checker) {
    connect(&checker, &SpellChecker::changed, this, &QSyntaxHighlighter::rehighlight);
}

void SpellHighlighter::highlightBlock(const QString& text) {
    if (!m_checker || !m_checker->options().checkAsYouType)
        return;
    QTextCharFormat misspelt;
    misspelt.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    misspelt.setUnderlineColor(Qt::red);
    for (const TextWord& word : m_checker->misspeltWords(text))
        setFormat(static_cast<int>(word.start), static_cast<int>(word.length), misspelt);
}

} // namespace tavistra
