/*
 * Orders two texts by day when both read as dates, otherwise piece by piece, digits by value and
 * the rest by the locale's collation. A key holds what this needs, so a long sort builds each key
 * once and then compares only keys. Comparing plain strings builds both keys on every call, and
 * the one-off function a comparer as well.
 */
#include "support/naturalcompare.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace tavistra {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Runs alternate between digits and other characters and cover the whole text: "Item 10" gives (0,
// 5, false) and (5, 2, true). An empty text gives none.
QList<NaturalKey::Run> splitRuns(const QString& text) {
    QList<NaturalKey::Run> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool digits = isDigit(text.at(i));
        qsizetype end = i + 1;
        while (end < text.size() && isDigit(text.at(end)) == digits)
            ++end;
        runs.append({i, end - i, digits});
        i = end;
    }
    return runs;
}

// A date needs a digit and is short; this spares the date parser most texts of a list.
bool mayBeDate(const QString& text) {
    if (text.isEmpty() || text.size() > 40)
        return false;
    return std::any_of(text.begin(), text.end(), isDigit);
}

int sign(qint64 value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

int compareDigitRuns(QStringView a, QStringView b) {
    auto stripZeros = [](QStringView run) {
        qsizetype first = 0;
        // Stopping before the last character keeps one digit, so "000" becomes "0" and not an
        // empty run.
        while (first < run.size() - 1 && run.at(first) == u'0')
            ++first;
        return run.mid(first);
    };
    const QStringView x = stripZeros(a);
    const QStringView y = stripZeros(b);
    // With leading zeros gone, the longer run is the larger number: "0123" against "99" is three
    // digits against two. Nothing is converted to an integer, so long runs cannot overflow.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return sign(x.compare(y)); // same length, digits only: character order is numeric order
}

NaturalComparer::NaturalComparer() : NaturalComparer(QLocale()) {}

NaturalComparer::NaturalComparer(const QLocale& locale) : m_dates(locale), m_collator(locale) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
    m_collator.setNumericMode(false);
}

std::optional<QDate> NaturalComparer::readShortDate(const QString& text) const {
    if (!mayBeDate(text))
        return std::nullopt;
    return m_dates.read(text);
}

NaturalKey NaturalComparer::key(const QString& text) const {
    NaturalKey key;
    key.text = text;
    if (const auto date = readShortDate(text))
        key.day = date->toJulianDay();
    key.runs = splitRuns(text);
    return key;
}

int NaturalComparer::compare(const NaturalKey& a, const NaturalKey& b) const {
    if (a.text == b.text)
        return 0;
    if (a.day && b.day)
        return sign(*a.day - *b.day);
    const qsizetype pairs = std::min(a.runs.size(), b.runs.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        const NaturalKey::Run& x = a.runs.at(i);
        const NaturalKey::Run& y = b.runs.at(i);
        const QStringView left = QStringView(a.text).mid(x.start, x.length);
        const QStringView right = QStringView(b.text).mid(y.start, y.length);
        // A digit run facing a non-digit run goes to the collator too.
        const int result =
            (x.digits && y.digits) ? compareDigitRuns(left, right) : sign(m_collator.compare(left, right));
        if (result != 0)
            return result;
    }
    // Different texts can end here: "a01" and "a1" match in every pair.
    return 0;
}

int naturalCompare(const QString& a, const QString& b) {
    return NaturalComparer().compare(a, b);
}

} // namespace tavistra
