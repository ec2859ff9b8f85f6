/*
 * Decides which words of a text are misspelt, offers corrections, and keeps the user's options,
 * custom words and learned replacements in three files. Construction reads the files and then
 * builds the speller from the chosen dictionary, the trade words and the custom words. A check
 * passes a word through the options, the custom and ignored words and last the speller. Changes
 * are made in memory first and then written, and those that can alter which words count as
 * misspelt also emit changed(). Without a usable dictionary there is no speller: nothing is
 * reported as misspelt, but the lists can still be edited.
 */
#include "editor/spellchecker.h"

#include "editor/speller.h"
#include "support/error.h"
#include "support/savefile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <tuple>
#include <vector>

namespace tavistra {

namespace {

// A file that cannot be opened reads as empty text, so missing files lead to default options and
// empty lists.
QString readUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Trimming also removes the carriage return of lines that end in CR LF. Of equal lines the first
// stays; lines that differ in letter case are both kept.
QStringList nonEmptyLines(const QString& text) {
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = line.trimmed().toString();
        if (!trimmed.isEmpty() && !lines.contains(trimmed))
            lines.append(trimmed);
    }
    return lines;
}

SpellOptions readOptions(const QString& path) {
    SpellOptions options;
    // Text that is not valid JSON gives an empty object, and a value that is missing or of the
    // wrong type leaves the default from SpellOptions in place.
    const QJsonObject json = QJsonDocument::fromJson(readUtf8(path).toUtf8()).object();
    options.dictionary = json.value(u"dictionary").toString(options.dictionary);
    options.ignoreWithDigits = json.value(u"ignoreWithDigits").toBool(options.ignoreWithDigits);
    options.ignoreCapitals = json.value(u"ignoreCapitals").toBool(options.ignoreCapitals);
    options.ignoreAddresses = json.value(u"ignoreAddresses").toBool(options.ignoreAddresses);
    options.checkAsYouType = json.value(u"checkAsYouType").toBool(options.checkAsYouType);
    return options;
}

QByteArray optionsJson(const SpellOptions& options) {
    const QJsonObject json{{QStringLiteral("dictionary"), options.dictionary},
                           {QStringLiteral("ignoreWithDigits"), options.ignoreWithDigits},
                           {QStringLiteral("ignoreCapitals"), options.ignoreCapitals},
                           {QStringLiteral("ignoreAddresses"), options.ignoreAddresses},
                           {QStringLiteral("checkAsYouType"), options.checkAsYouType}};
    return QJsonDocument(json).toJson();
}

// Tabs and line breaks would break the line format; neither belongs in a word.
QString oneLine(const QString& text) {
    QString result = text;
    result.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return result.trimmed();
}

// The edits that turn one word into the other, letter case aside: a letter inserted, deleted, replaced,
// or two neighbours swapped.
int editDistance(const QString& typed, const QString& word) {
    const QString a = typed.toLower();
    const QString b = word.toLower();
    const auto n = static_cast<size_t>(b.size());
    // Three rows of the table: two back (for swaps), the one before, and the one being filled.
    std::vector<int> twoBack(n + 1), previous(n + 1), current(n + 1);
    // The row for an empty typed word: reaching the first j letters takes j insertions.
    for (size_t j = 0; j <= n; ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (size_t j = 1; j <= n; ++j) {
            const QChar x = a[i - 1];
            const QChar y = b[static_cast<qsizetype>(j) - 1];
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (x == y ? 0 : 1)});
            // Two swapped neighbours cost one edit instead of two replacements. For "teh" and
            // "the" the last cell takes twoBack[1], which is 0 because "t" equals "t", and adds 1.
            if (i > 1 && j > 1 && x == b[static_cast<qsizetype>(j) - 2] && a[i - 2] == y)
                current[j] = std::min(current[j], twoBack[j - 2] + 1);
        }
        // The filled row becomes previous, and the oldest one becomes current, to be overwritten
        // in the next pass. The result therefore stands in previous at the end, even when the
        // typed word is empty and the loop does not run.
        std::swap(twoBack, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

// Hunspell orders its suggestions by its own rules, which can put a far word first ("leeching" for
// "leeking"). The nearest come first: fewest edits, then those that keep the first letter (rarely the
// one mistyped), then single words before a word split in two ("Le eking"), then Hunspell's order.
QStringList closestFirst(const QString& typed, QStringList suggestions) {
    const auto rank = [&typed](const QString& word) {
        const bool firstLetterChanged =
            word.isEmpty() || typed.isEmpty() || word.front().toLower() != typed.front().toLower();
        const auto pieces = [](const QString& text) { return text.count(u' ') + text.count(u'-'); };
        // Tuples compare from left to right, and false sorts before true. For "leeking", "leaking"
        // ranks (1, false, false), "Le eking" (1, false, true) and "leeching" (2, false, false),
        // which is also their final order.
        return std::tuple(editDistance(typed, word), firstLetterChanged, pieces(word) > pieces(typed));
    };
    std::stable_sort(suggestions.begin(), suggestions.end(),
                     [&](const QString& left, const QString& right) { return rank(left) < rank(right); });
    return suggestions;
}

} // namespace

SpellFiles SpellFiles::inDataFolder(const QString& dataFolder) {
    const QDir dir(dataFolder);
    return {dir.filePath(QStringLiteral("spelling.json")), dir.filePath(QStringLiteral("custom.dic")),
            dir.filePath(QStringLiteral("replacements.txt"))};
}

SpellChecker::SpellChecker(const QString& programFolder, const SpellFiles& files, QObject* parent)
    : QObject(parent), m_programFolder(programFolder), m_files(files) {
    // The files come first, since loadDictionary needs the dictionary's name from the options and
    // the custom words.
    loadFiles();
    loadDictionary();
}

SpellChecker::~SpellChecker() = default;

void SpellChecker::loadFiles() {
    m_options = readOptions(m_files.options);
    m_customWords = nonEmptyLines(readUtf8(m_files.customWords));
    m_customSet = QSet<QString>(m_customWords.cbegin(), m_customWords.cend());
    const QString replacements = readUtf8(m_files.replacements);
    for (QStringView line : QStringView(replacements).split(u'\n')) {
        // A line without a tab, or with nothing before it, is skipped. When a word occurs twice,
        // the later line wins.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0)
            m_replacements.insert(line.left(tab).toString(), line.mid(tab + 1).trimmed().toString());
    }
}

void SpellChecker::loadDictionary() {
    // The old speller goes first, so that a failure below leaves none rather than one for another
    // dictionary; m_dictionaryError then holds the reason.
    m_speller.reset();
    m_dictionaryError.clear();
    const QString base = dictionaryBase(m_programFolder, m_options.dictionary);
    if (base.isEmpty()) {
        m_dictionaryError =
            QStringLiteral("The spelling dictionary \"%1\" is not installed.").arg(m_options.dictionary);
        return;
    }
    try {
        m_speller = std::make_unique<Speller>(base);
    } catch (const Error& error) {
        m_dictionaryError = error.message();
        return;
    }
    for (const QString& word : tradeWords(m_programFolder) + m_customWords)
        m_speller->add(word);
}

QStringList SpellChecker::installedDictionaries() const {
    return tavistra::installedDictionaries(m_programFolder);
}

void SpellChecker::setOptions(const SpellOptions& options) {
    const bool otherDictionary = options.dictionary != m_options.dictionary;
    m_options = options;
    if (otherDictionary)
        loadDictionary();
    // Listeners are told before the file is written, so a failing write does not keep the new
    // options from them.
    emit changed();
    writeFileAtomically(m_files.options, optionsJson(m_options));
}

// Custom and ignored words match only in the same letter case. The options are not applied here
// but in misspeltWords, so a direct call also judges words that they would skip.
bool SpellChecker::isMisspelt(const QString& word) const {
    return m_speller && !m_customSet.contains(word) && !m_ignored.contains(word) &&
           !m_speller->isCorrect(word);
}

QList<TextWord> SpellChecker::misspeltWords(QStringView text) const {
    QList<TextWord> result;
    if (!m_speller)
        return result;
    for (const TextWord& word : splitWords(text)) {
        const QStringView view = word.in(text);
        if (!ignoredByOptions(view, word.address, m_options) && isMisspelt(view.toString()))
            result.append(word);
    }
    return result;
}

QStringList SpellChecker::suggestions(const QString& word) const {
    QStringList result = m_speller ? closestFirst(word, m_speller->suggestions(word)) : QStringList();
    const QString learned = m_replacements.value(word);
    if (!learned.isEmpty()) {
        // The learned replacement may already be among the suggestions; it is taken out so that it
        // appears once, at the top.
        result.removeAll(learned);
        result.prepend(learned);
    }
    return result;
}

void SpellChecker::addToDictionary(const QString& word) {
    const QString clean = oneLine(word);
    if (clean.isEmpty() || m_customWords.contains(clean))
        return;
    // The list keeps the order for the file and the set serves the lookups, so both must change
    // together. Without a speller the word is still kept, and the next loadDictionary adds it.
    m_customWords.append(clean);
    m_customSet.insert(clean);
    if (m_speller)
        m_speller->add(clean);
    emit changed();
    saveCustomWords();
}

// Ignored words are held apart from the speller, so they outlast a change of dictionary, but
// neither save function writes them to a file.
void SpellChecker::ignoreAll(const QString& word) {
    m_ignored.insert(word);
    emit changed();
}

// No changed() here: a replacement affects the suggestions, not which words count as misspelt.
void SpellChecker::learnReplacement(const QString& word, const QString& replacement) {
    const QString clean = oneLine(replacement);
    if (word.isEmpty() || clean.isEmpty() || word == clean || m_replacements.value(word) == clean)
        return;
    m_replacements.insert(oneLine(word), clean);
    saveReplacements();
}

QStringList SpellChecker::customWords() const {
    return m_customWords;
}

void SpellChecker::setCustomWords(const QStringList& words) {
    // Joining and splitting again applies the same trimming and removal of duplicates as reading
    // the file does.
    m_customWords = nonEmptyLines(words.join(u'\n'));
    m_customSet = QSet<QString>(m_customWords.cbegin(), m_customWords.cend());
    // Hunspell cannot take a word back without forbidding it, so the dictionary starts afresh.
    loadDictionary();
    emit changed();
    saveCustomWords();
}

void SpellChecker::saveCustomWords() const {
    QByteArray data;
    for (const QString& word : m_customWords)
        data += word.toUtf8() + '\n';
    writeFileAtomically(m_files.customWords, data);
}

// loadFiles splits a line at its first tab, so a word must not contain one; learnReplacement
// passes both parts through oneLine for that reason.
void SpellChecker::saveReplacements() const {
    QByteArray data;
    for (auto it = m_replacements.cbegin(); it != m_replacements.cend(); ++it)
        data += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    writeFileAtomically(m_files.replacements, data);
}

} // namespace tavistra

// The meta-object code goes with the class: a program that links one class does not link the others.
#include "moc_spellchecker.cpp"
