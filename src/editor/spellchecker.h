#pragma once

// The program's spell-check service: a dictionary, the user's own words and options, the words ignored
// for this run and the replacements the user chose before.

#include "editor/spellwords.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace tavistra {

class Speller;

// The files the service keeps in the data folder, each written atomically.
struct SpellFiles {
    QString options;      // "spelling.json": dictionary, ignore options, checking as you type
    QString customWords;  // "custom.dic": the user's words, one a line (UTF-8)
    QString replacements; // "replacements.txt": "misspelt<TAB>replacement" lines (UTF-8)

    static SpellFiles inDataFolder(const QString& dataFolder);
};

class SpellChecker : public QObject {
    Q_OBJECT
public:
    // Reads the files when they exist and loads the chosen dictionary from the program folder's dict/ or
    // the system's folders. A missing dictionary leaves the service without one (dictionaryError()).
    SpellChecker(const QString& programFolder, const SpellFiles& files, QObject* parent = nullptr);
    ~SpellChecker() override;

    bool hasDictionary() const { return m_speller != nullptr; }
    // Why no dictionary is loaded, for the message the user sees.
    QString dictionaryError() const { return m_dictionaryError; }
    QStringList installedDictionaries() const;

    const SpellOptions& options() const { return m_options; }
    // Stores the options (loading another dictionary when it changed). Throws Error when the file cannot
    // be written; the options are in use all the same.
    void setOptions(const SpellOptions& options);

    // Whether a word is unknown: not in the dictionary, the user's words or this run's ignored words.
    // Without a dictionary nothing is misspelt.
    bool isMisspelt(const QString& word) const;
    // The misspelt words of a text, in order, passing over what the options ignore.
    QList<TextWord> misspeltWords(QStringView text) const;
    // Suggestions for a misspelt word; the replacement the user chose for it before comes first.
    QStringList suggestions(const QString& word) const;

    // "Add to dictionary": kept in the custom dictionary file at once. Throws Error when it cannot be
    // written; the word counts as known for this run all the same.
    void addToDictionary(const QString& word);
    // "Ignore All": known until the program ends.
    void ignoreAll(const QString& word);
    // The user replaced `word` by `replacement`: offered first next time. Saved at once (Error as above).
    void learnReplacement(const QString& word, const QString& replacement);
    QString learnedReplacement(const QString& word) const { return m_replacements.value(word); }

    QStringList customWords() const;
    // Replaces the whole custom dictionary (blank lines and repeats dropped). Error as above.
    void setCustomWords(const QStringList& words);

signals:
    // Known words or options changed: underlined text must be looked at again.
    void changed();

private:
    void loadDictionary();
    void loadFiles();
    void saveCustomWords() const;
    void saveReplacements() const;

    QString m_programFolder;
    SpellFiles m_files;
    SpellOptions m_options;
    std::unique_ptr<Speller> m_speller;
    QString m_dictionaryError;
    QStringList m_customWords; // in the user's order
    QSet<QString> m_customSet;
    QSet<QString> m_ignored; // "Ignore All" of this run
    QHash<QString, QString> m_replacements;
};

} // namespace tavistra
