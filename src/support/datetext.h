#pragma once

// Dates and times as the user's locale writes them, read back by one set of rules wherever the
// program meets them: the list sort, the setup dialog, the pages' pickers and the report.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace tavistra {

// The first of the hundred years a two-digit year stands for: the window ends twenty years after
// `today`'s year, so inspection dates near today, and bookings years ahead, read as meant.
int twoDigitYearStart(const QDate& today);
// The year two digits stand for in that window ("26" in 2026: 2026; "50": 1950).
int yearOfTwoDigits(int twoDigits, const QDate& today = QDate::currentDate());
// A date format that shows the year with four digits where it had two ("M/d/yy": "M/d/yyyy").
QString withFourDigitYears(const QString& format);

// Reads texts in a locale's short date format; four-digit years are accepted where the format has two.
class ShortDateReader {
public:
    explicit ShortDateReader(const QLocale& locale, const QDate& today = QDate::currentDate());
    std::optional<QDate> read(const QString& text) const;

private:
    QLocale m_locale;
    QString m_format;
    QString m_longYearFormat; // the format with a four-digit year, when it has a two-digit one
    int m_firstYear;
};

// A date in the locale's short format, else in its long format.
std::optional<QDate> readDateText(const QString& text, const QLocale& locale = QLocale(),
                                  const QDate& today = QDate::currentDate());
// A time in the locale's short or long format; the long one also without its time zone, which a
// stored time of day never carries ("8:00:00 AM").
std::optional<QTime> readTimeText(const QString& text, const QLocale& locale = QLocale());
// The locale's long time format without its time zone.
QString longTimeFormat(const QLocale& locale = QLocale());
// A time format without its time zone: every word made of "t" alone, and the blanks before it.
QString withoutTimeZone(const QString& format);

} // namespace tavistra
