// Spell checking on the en_US dictionary: finding the misspelt words of a long narrative, as underlining
// does on every change, and the suggestions for one word, as the check dialog and context menu ask.
#include "editor/spellchecker.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using tavistra::SpellChecker;
using tavistra::SpellFiles;

// About 1,000 words: a long observation with a few misspellings, addresses and figures.
QString longNarrative() {
    const QString paragraph = QStringLiteral(
        "The asphalt shingles on the south slope are curling and several are missing near the ridge. "
        "The flashng at the chimny is loose and sealant has dried out; water staining was noted on the "
        "attic sheathing below. Gutters are full of debris and the downspouts discharge next to the "
        "foundation. Recommend a qualified roofer repair or replace within 1 year, est. $1000.00, see "
        "www.example.com for the HVAC and GFCI notes. ");
    return paragraph.repeated(15);
}

SpellChecker& checker() {
    static QTemporaryDir data;
    static SpellChecker instance(QStringLiteral("/nonexistent"), SpellFiles::inDataFolder(data.path()));
    return instance;
}

void BM_MisspeltWordsOfLongNarrative(benchmark::State& state) {
    const QString text = longNarrative();
    for (auto _ : state)
        benchmark::DoNotOptimize(checker().misspeltWords(text));
}
BENCHMARK(BM_MisspeltWordsOfLongNarrative)->Unit(benchmark::kMillisecond);

void BM_SuggestionsForOneWord(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(checker().suggestions(QStringLiteral("flashng")));
}
BENCHMARK(BM_SuggestionsForOneWord)->Unit(benchmark::kMillisecond);

} // namespace
