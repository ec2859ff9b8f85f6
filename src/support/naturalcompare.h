#pragma once

#include "support/datetext.h"

#include <QCollator>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace tavistra {

// A text prepared for natural comparison: read once as a date and cut into runs of digits and
// non-digits, so that sorting a long list does not parse every text again for every comparison.
struct NaturalKey {
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        bool digits = false;
    };
    QString text;
    std::optional<qint64> day; // Julian day when the whole text reads as a date in the short format
    QList<Run> runs;
};

// Compares texts the way people read them: "Item 2" before "Item 10", dates by date in the user's
// short date format, other text by the locale's case-sensitive collation. A text that runs out of
// runs first counts as equal ("abc" and "abc1"), so callers break ties themselves.
class NaturalComparer {
public:
    // Uses the default locale (QLocale()) for dates and collation.
    NaturalComparer();
    explicit NaturalComparer(const QLocale& locale);

    NaturalKey key(const QString& text) const;
    // Negative, zero or positive.
    int compare(const NaturalKey& a, const NaturalKey& b) const;
    int compare(const QString& a, const QString& b) const { return compare(key(a), key(b)); }

    // The day of a text written in the locale's short date format (ShortDateReader).
    std::optional<QDate> readShortDate(const QString& text) const;

private:
    ShortDateReader m_dates;
    QCollator m_collator;
};

// One-off comparison with the default locale.
int naturalCompare(const QString& a, const QString& b);

// Compares two runs of decimal digits by value, whatever their length (leading zeros ignored).
int compareDigitRuns(QStringView a, QStringView b);

} // namespace tavistra
