/*
 * Reads dates and times typed in a locale's own formats, trying one format after another until one
 * fits. Two-digit years are moved into a 100-year window that ends 20 years after the given day,
 * while years written in full stay as typed. Readers return nullopt when no format matches.
 */
#include "support/datetext.h"

#include <QRegularExpression>

namespace tavistra {

namespace {

const QRegularExpression& twoDigitYear() {
    // The lookarounds demand exactly two y's, so "yyyy" does not match.
    static const QRegularExpression pattern(QStringLiteral("(?<!y)yy(?!y)"));
    return pattern;
}

// Qt reads "yy" as 19yy; the same two digits inside the window.
QDate intoWindow(const QDate& date, int firstYear) {
    // Starts in the century of firstYear and moves up one if that falls before the window. With
    // firstYear 1946, 46 gives 1946, but 45 gives 1945 and so becomes 2045.
    int year = firstYear - firstYear % 100 + date.year() % 100;
    if (year < firstYear)
        year += 100;
    return date.addYears(year - date.year());
}

std::optional<QDate> readWithFormat(const QLocale& locale, const QString& text, const QString& format,
                                    int firstYear) {
    const QDate date = locale.toDate(text, format);
    if (!date.isValid())
        return std::nullopt;
    // The format, not the text, decides whether the year is moved; a date read with "yyyy" is
    // returned unchanged.
    return format.contains(twoDigitYear()) ? intoWindow(date, firstYear) : date;
}

} // namespace

int twoDigitYearStart(const QDate& today) {
    // For a day in 2025 this is 1946, so the window runs from 1946 to 2045.
    return today.year() + 20 - 99;
}

int yearOfTwoDigits(int twoDigits, const QDate& today) {
    // 1 January exists in every year, so addYears cannot change the day.
    return intoWindow(QDate(2000 + twoDigits % 100, 1, 1), twoDigitYearStart(today)).year();
}

QString withFourDigitYears(const QString& format) {
    QString wide = format;
    return wide.replace(twoDigitYear(), QStringLiteral("yyyy"));
}

ShortDateReader::ShortDateReader(const QLocale& locale, const QDate& today)
    : m_locale(locale), m_format(locale.dateFormat(QLocale::ShortFormat)),
      m_firstYear(twoDigitYearStart(today)) {
    // m_longYearFormat stays empty when the short format has no two-digit year, and read() then
    // skips its second attempt.
    if (m_format.contains(twoDigitYear()))
        m_longYearFormat = withFourDigitYears(m_format);
}

std::optional<QDate> ShortDateReader::read(const QString& text) const {
    // The locale's own format goes first; "31.12.2024" fails under "dd.MM.yy" and is then read
    // with "dd.MM.yyyy".
    if (auto date = readWithFormat(m_locale, text, m_format, m_firstYear))
        return date;
    if (!m_longYearFormat.isEmpty())
        return readWithFormat(m_locale, text, m_longYearFormat, m_firstYear);
    return std::nullopt;
}

std::optional<QDate> readDateText(const QString& text, const QLocale& locale, const QDate& today) {
    const QString trimmed = text.trimmed();
    if (auto date = ShortDateReader(locale, today).read(trimmed))
        return date;
    return readWithFormat(locale, trimmed, locale.dateFormat(QLocale::LongFormat), twoDigitYearStart(today));
}

std::optional<QTime> readTimeText(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    for (const QString& format : {locale.timeFormat(QLocale::ShortFormat), longTimeFormat(locale),
                                  locale.timeFormat(QLocale::LongFormat)}) {
        const QTime time = locale.toTime(trimmed, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QString withoutTimeZone(const QString& format) {
    const auto isWordCharacter = [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
    };
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
    };
    QString result;
    result.reserve(format.size());
    for (qsizetype i = 0; i < format.size();) {
        qsizetype end = i;
        while (end < format.size() && format[end] == u't')
            ++end;
        // Only a run of t's standing as a word of its own is dropped; letters, digits or
        // underscores beside it keep it.
        const bool wholeWord = end > i && (i == 0 || !isWordCharacter(format[i - 1])) &&
                               (end == format.size() || !isWordCharacter(format[end]));
        if (wholeWord) {
            // The blanks before the dropped word go too: "HH:mm:ss t" becomes "HH:mm:ss".
            while (!result.isEmpty() && isBlank(result.back()))
                result.chop(1);
            i = end;
        } else {
            // Copies a whole run of t's at once, or a single other character, so i always moves
            // forward.
            result += format.sliced(i, std::max<qsizetype>(end - i, 1));
            i = std::max(end, i + 1);
        }
    }
    return result.trimmed();
}

QString longTimeFormat(const QLocale& locale) {
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

} // namespace tavistra
