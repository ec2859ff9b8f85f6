#include "editor/spellchecker.h"

#include "editor/speller.h"
#include "support/error.h"
#include "support/savefile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavistra {

namespace {

QString readUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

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

} // namespace

SpellFiles SpellFiles::inDataFolder(const QString& dataFolder) {
    const QDir dir(dataFolder);
    return {dir.filePath(QStringLiteral("spelling.json")), dir.filePath(QStringLiteral("custom.dic")),
            dir.filePath(QStringLiteral("replacements.txt"))};
}

SpellChecker::SpellChecker(const QString& programFolder, const SpellFiles& files, QObject* parent)
    : QObject(parent), m_programFolder(programFolder), m_files(files) {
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
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0)
            m_replacements.insert(line.left(tab).toString(), line.mid(tab + 1).trimmed().toString());
    }
}

void SpellChecker::loadDictionary() {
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
    for (const QString& word : std::as_const(m_customWords))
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
    emit changed();
    writeFileAtomically(m_files.options, optionsJson(m_options));
}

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
    QStringList result = m_speller ? m_speller->suggestions(word) : QStringList();
    const QString learned = m_replacements.value(word);
    if (!learned.isEmpty()) {
        result.removeAll(learned);
        result.prepend(learned);
    }
    return result;
}

void SpellChecker::addToDictionary(const QString& word) {
    const QString clean = oneLine(word);
    if (clean.isEmpty() || m_customWords.contains(clean))
        return;
    m_customWords.append(clean);
    m_customSet.insert(clean);
    if (m_speller)
        m_speller->add(clean);
    emit changed();
    saveCustomWords();
}

void SpellChecker::ignoreAll(const QString& word) {
    m_ignored.insert(word);
    emit changed();
}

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

void SpellChecker::saveReplacements() const {
    QByteArray data;
    for (auto it = m_replacements.cbegin(); it != m_replacements.cend(); ++it)
        data += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    writeFileAtomically(m_files.replacements, data);
}

} // namespace tavistra

// The meta-object code goes with the class: a program that links one class does not link the others.
#include "moc_spellchecker.cpp"
