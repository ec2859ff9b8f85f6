#include "editor/ui/spellhighlighter.h"

#include "editor/spellchecker.h"

#include <QSignalBlocker>
#include <QTextDocument>

namespace tavistra {

SpellHighlighter::SpellHighlighter(SpellChecker& checker, QTextDocument* document)
    : QSyntaxHighlighter(document), m_checker(&checker) {
    connect(&checker, &SpellChecker::changed, this, &SpellHighlighter::refresh);
    // Underlined now, the later first pass of the base class finds nothing to change and stays quiet.
    refresh();
}

// A rehighlight marks the document dirty, which text fields report as a change of their text; the
// layout still learns of the new formats directly.
void SpellHighlighter::refresh() {
    const QSignalBlocker quiet(document());
    rehighlight();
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
