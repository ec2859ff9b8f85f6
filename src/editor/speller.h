#pragma once

// One Hunspell dictionary: looking words up and asking for suggestions, in the dictionary's own
// encoding (its .aff file's SET line) while the program speaks Unicode.

#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <memory>

class Hunspell;

namespace tavistra {

// Where installed dictionaries are looked for: the program folder's dict/ first, then the system's
// dictionary folders.
QStringList dictionaryFolders(const QString& programFolder);
// The names ("en_US") of the dictionaries with both an .aff and a .dic file in those folders, sorted,
// each once.
QStringList installedDictionaries(const QString& programFolder);
// The path of a dictionary's files without the extension ("/usr/share/hunspell/en_US"), found in the
// first folder that has both; empty when none has.
QString dictionaryBase(const QString& programFolder, const QString& name);

// The words of the home inspection trade the program ships (the program folder's dict/trade-words.txt,
// one a line, "#" starting a comment line): known whichever dictionary is chosen. None when the file is
// missing.
QStringList tradeWords(const QString& programFolder);

class Speller {
public:
    // Loads "<base>.aff" and "<base>.dic". Throws Error naming the dictionary when a file is missing or
    // its encoding is one the program cannot convert.
    explicit Speller(const QString& base);
    ~Speller();
    Speller(const Speller&) = delete;
    Speller& operator=(const Speller&) = delete;

    // The encoding named by the .aff file's SET line ("UTF-8", "ISO8859-1").
    QString encoding() const { return m_encodingName; }

    // False also for a word the dictionary's encoding cannot hold.
    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;
    // Adds a word for this run of the dictionary (the caller keeps it on disk). Words the encoding
    // cannot hold are skipped.
    void add(const QString& word);

private:
    // False when the word has a character the dictionary's encoding cannot hold.
    bool encode(const QString& word, std::string& bytes) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_encodingName;
    mutable QStringEncoder m_encoder;
    mutable QStringDecoder m_decoder;
};

} // namespace tavistra
