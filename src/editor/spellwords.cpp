/*
 * Cuts a text into blank-separated pieces, keeps a piece that looks like an address whole and
 * splits the others into words. Positions count from the start of the whole text, not of the
 * piece, so that callers can use them directly. ignoredByOptions() then judges a single word by
 * its characters and its address mark.
 */
#include "editor/spellwords.h"

namespace tavistra {

namespace {

bool isApostrophe(QChar c) {
    return c == u'\'' || c == QChar(0x2019);
}

bool isWordChar(QChar c) {
    // Marks count so that a letter followed by a combining accent does not break the word in two.
    return c.isLetterOrNumber() || c.isMark();
}

bool looksLikeAddress(QStringView piece) {
    if (piece.contains(u"://") || piece.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    const qsizetype at = piece.indexOf(u'@');
    return at > 0 && piece.indexOf(u'.', at) > at + 1;
}

// A blank-separated piece without the punctuation around it ("(www.x.com)," -> "www.x.com").
TextWord trimmedPiece(QStringView text, qsizetype start, qsizetype end) {
    while (start < end && !isWordChar(text[start]))
        ++start;
    // A closing slash is kept because it can belong to a web address.
    while (end > start && !isWordChar(text[end - 1]) && text[end - 1] != u'/')
        --end;
    return {start, end - start, true};
}

void appendWordsOf(QStringView text, qsizetype start, qsizetype end, QList<TextWord>& words) {
    qsizetype i = start;
    while (i < end) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype first = i;
        // An apostrophe stays only when a word character follows it within the piece: "don't" is
        // one word, while "dogs'" gives "dogs".
        while (i < end &&
               (isWordChar(text[i]) || (isApostrophe(text[i]) && i + 1 < end && isWordChar(text[i + 1]))))
            ++i;
        words.append({first, i - first, false});
    }
}

} // namespace

QList<TextWord> splitWords(QStringView text) {
    QList<TextWord> words;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < size && !text[i].isSpace())
            ++i;
        const QStringView piece = text.mid(start, i - start);
        const TextWord trimmed = trimmedPiece(text, start, i);
        // A piece such as "://" has nothing left after trimming and must not become an empty word.
        if (looksLikeAddress(piece) && trimmed.length > 0)
            words.append(trimmed);
        else
            appendWordsOf(text, start, i, words);
    }
    return words;
}

bool ignoredByOptions(QStringView word, bool address, const SpellOptions& options) {
    if (address)
        return options.ignoreAddresses;
    bool hasDigit = false;
    bool hasLower = false;
    int letters = 0;
    for (QChar c : word) {
        hasDigit = hasDigit || c.isDigit();
        hasLower = hasLower || c.isLower();
        letters += c.isLetter() ? 1 : 0;
    }
    // Digits are decided before capitals, so "R13" depends on ignoreWithDigits alone. A plain
    // number such as "2024" has no letters and is passed over whatever the option says.
    if (hasDigit)
        return options.ignoreWithDigits || letters == 0;
    // A single capital such as "A" is still looked up; "HVAC", with four letters and none in lower
    // case, is passed over.
    return options.ignoreCapitals && letters > 1 && !hasLower;
}

} // namespace tavistra
