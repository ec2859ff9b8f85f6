/*
 * Finds dictionaries by name in a fixed list of folders and wraps a chosen one so that words go in
 * and suggestions come out as QString. dictionaryBase() gives the path the Speller constructor
 * expects; the constructor reads the encoding from the .aff file, sets up both converters and
 * loads Hunspell last. Words for lookup, suggestions and adding pass through encode() before
 * Hunspell sees them, so these methods share one encoder and its state, even the const ones.
 */
#include "editor/speller.h"

#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <hunspell/hunspell.hxx>

namespace tavistra {

namespace {

const QStringList& systemDictionaryFolders() {
    static const QStringList folders{QStringLiteral("/usr/share/hunspell"),
                                     QStringLiteral("/usr/share/myspell/dicts"),
                                     QStringLiteral("/usr/share/myspell")};
    return folders;
}

// The extensions are appended to the path rather than swapped in, so a dot inside a dictionary's
// name stays part of it.
bool hasBothFiles(const QString& base) {
    return QFileInfo::exists(base + QStringLiteral(".aff")) &&
           QFileInfo::exists(base + QStringLiteral(".dic"));
}

// The SET line of an .aff file; Hunspell reads a file without one as ISO8859-1.
QString affEncoding(const QString& affPath) {
    QFile file(affPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The dictionary file %1 could not be read.")
                        .arg(QDir::toNativeSeparators(affPath)));
    while (!file.atEnd()) {
        // trimmed() takes off the line end as well as blanks, and the first SET line decides: "SET
        // UTF-8" gives "UTF-8", the text after the first four characters.
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("SET ") || line.startsWith("SET\t"))
            return QString::fromLatin1(line.mid(4).trimmed());
    }
    return QStringLiteral("ISO8859-1");
}

// Qt knows "ISO-8859-1" but not Hunspell's "ISO8859-1" spelling.
QString qtEncodingName(const QString& name) {
    // Upper case comes first so that the prefixes match however the .aff file writes them:
    // "iso8859-1" becomes "ISO-8859-1" and "microsoft-cp1251" becomes "windows-1251". Other names
    // go on in upper case.
    QString result = name.toUpper();
    if (result.startsWith(u"ISO8859"))
        result.insert(3, u'-');
    if (result.startsWith(u"MICROSOFT-CP"))
        result = QStringLiteral("windows-") + result.mid(12);
    return result;
}

} // namespace

QStringList dictionaryFolders(const QString& programFolder) {
    return QStringList{QDir(programFolder).filePath(QStringLiteral("dict"))} + systemDictionaryFolders();
}

QStringList installedDictionaries(const QString& programFolder) {
    QStringList names;
    for (const QString& folder : dictionaryFolders(programFolder)) {
        const QDir dir(folder);
        for (const QFileInfo& dic : dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
            // The same name can turn up in several folders. It is listed once here, and
            // dictionaryBase() settles which folder's files are used.
            if (hasBothFiles(dir.filePath(dic.completeBaseName())) && !names.contains(dic.completeBaseName()))
                names.append(dic.completeBaseName());
        }
    }
    names.sort();
    return names;
}

QString dictionaryBase(const QString& programFolder, const QString& name) {
    // A name with a separator could lead out of the searched folders, so it gets the same empty
    // answer as an unknown one.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return {};
    for (const QString& folder : dictionaryFolders(programFolder)) {
        const QString base = QDir(folder).filePath(name);
        if (hasBothFiles(base))
            return base;
    }
    return {};
}

QStringList tradeWords(const QString& programFolder) {
    QFile file(QDir(programFolder).filePath(QStringLiteral("dict/trade-words.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming also removes the carriage return of Windows line ends, and it makes an indented
        // "#" line count as a comment.
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty() && !word.startsWith(u'#'))
            words.append(word);
    }
    return words;
}

Speller::Speller(const QString& base) {
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    if (!hasBothFiles(base))
        throw Error(
            QStringLiteral("The dictionary %1 could not be found.").arg(QDir::toNativeSeparators(base)));
    m_encodingName = affEncoding(aff);
    const QString qtName = qtEncodingName(m_encodingName);
    m_encoder = QStringEncoder(qtName.toLatin1().constData());
    m_decoder = QStringDecoder(qtName.toLatin1().constData());
    // An encoding name Qt does not know leaves the converter invalid instead of throwing, so it
    // has to be asked for here, before any word is converted.
    if (!m_encoder.isValid() || !m_decoder.isValid())
        throw Error(QStringLiteral("The dictionary %1 uses the encoding %2, which this program cannot read.")
                        .arg(QFileInfo(base).fileName(), m_encodingName));
    m_hunspell =
        std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
}

// Defined here, where Hunspell is a complete type; unique_ptr could not delete it with only the
// header's forward declaration.
Speller::~Speller() = default;

bool Speller::encode(const QString& word, std::string& bytes) const {
    // The encoder outlives the call, so an error left by the previous word is cleared first;
    // otherwise this word would be refused too.
    m_encoder.resetState();
    // The conversion runs when the result is turned into a QByteArray. With auto here, hasError()
    // would be asked before anything was converted.
    const QByteArray encoded = m_encoder.encode(word);
    if (m_encoder.hasError())
        return false;
    bytes.assign(encoded.constData(), static_cast<size_t>(encoded.size()));
    return true;
}

bool Speller::isCorrect(const QString& word) const {
    std::string bytes;
    return encode(word, bytes) && m_hunspell->spell(bytes);
}

QStringList Speller::suggestions(const QString& word) const {
    std::string bytes;
    if (!encode(word, bytes))
        return {};
    QStringList result;
    for (const std::string& suggestion : m_hunspell->suggest(bytes)) {
        // Each suggestion is a separate byte string, so the decoder starts afresh and carries
        // nothing over from the one before.
        m_decoder.resetState();
        result.append(
            m_decoder.decode(QByteArrayView(suggestion.data(), static_cast<qsizetype>(suggestion.size()))));
    }
    return result;
}

void Speller::add(const QString& word) {
    std::string bytes;
    if (encode(word, bytes))
        m_hunspell->add(bytes);
}

} // namespace tavistra
