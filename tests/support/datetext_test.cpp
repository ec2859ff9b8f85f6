/*
 * Checks how typed dates and times are read and how locale formats are adapted. The locale and the
 * current day are passed in, so the results depend neither on the machine's settings nor on its
 * clock. Text that cannot be read gives an empty optional, not an error.
 */
#include "support/datetext.h"

#include <gtest/gtest.h>

namespace tavistra {
namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);

TEST(DateText, TwoDigitYearsFallInTheHundredYearsEndingTwentyYearsAhead) {
    // With 2026 as the current year the window runs from 1947 to 2046, so 46 reads as 2046 and 47
    // as 1947. A year typed in full is taken as it stands, even outside the window, as 2061 shows.
    const QDate today(2026, 6, 1);
    const struct {
        const char* text;
        std::optional<QDate> expected;
    } cases[] = {
        {"1/5/35", QDate(2035, 1, 5)},       {"1/5/46", QDate(2046, 1, 5)},
        {"1/5/47", QDate(1947, 1, 5)},       {"1/5/99", QDate(1999, 1, 5)},
        {"1/5/00", QDate(2000, 1, 5)},       {"1/5/2061", QDate(2061, 1, 5)},
        {" 12/31/26 ", QDate(2026, 12, 31)}, {"Friday, January 5, 2035", QDate(2035, 1, 5)},
        {"13/5/35", std::nullopt},           {"tomorrow", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readDateText(QString::fromLatin1(c.text), us, today), c.expected);
    }
    // In 2120 the window is 2041 to 2140, so 35 now means 2135.
    EXPECT_EQ(ShortDateReader(us, QDate(2120, 1, 1)).read("1/5/35"), QDate(2135, 1, 5));
}

TEST(DateText, TwoDigitYearsAndFourDigitFormats) {
    const QDate today(2026, 12, 18);
    EXPECT_EQ(yearOfTwoDigits(26, today), 2026);
    EXPECT_EQ(yearOfTwoDigits(46, today), 2046);
    EXPECT_EQ(yearOfTwoDigits(47, today), 1947);
    EXPECT_EQ(withFourDigitYears("M/d/yy"), "M/d/yyyy");
    // A year that already has four digits must not be widened again, and a format without a year
    // passes through unchanged.
    EXPECT_EQ(withFourDigitYears("dd.MM.yyyy"), "dd.MM.yyyy");
    EXPECT_EQ(withFourDigitYears("h:mm AP"), "h:mm AP");
}

TEST(DateText, TimesReadInTheShortAndTheLongFormat) {
    const struct {
        const char* text;
        std::optional<QTime> expected;
    } cases[] = {
        {"8:00 AM", QTime(8, 0)},     {"8:00:00 AM", QTime(8, 0)}, {"9:30:15 PM", QTime(21, 30, 15)},
        {" 12:05 PM ", QTime(12, 5)}, {"25:00 AM", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readTimeText(QString::fromLatin1(c.text), us), c.expected);
    }
}

TEST(DateText, TheTimeZoneLeavesATimeFormatWithTheBlanksBeforeIt) {
    // A run of t counts as the zone only when it stands alone: a letter, digit or underscore
    // touching it keeps it, as in "sst", "t1" and "t_h". The accented letter does not protect the
    // t after it.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"}, {"HH:mm:ss tttt", "HH:mm:ss"},           {"t HH:mm:ss", "HH:mm:ss"},
        {"tt:mm t\tt", ":mm"},          {"HH:mm:ss 'at' t", "HH:mm:ss 'at'"},    {"HH:mm:sst", "HH:mm:sst"},
        {"t_h:mm t1", "t_h:mm t1"},     {"HH:mm:ss \u00e9t", "HH:mm:ss \u00e9"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(withoutTimeZone(QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(longTimeFormat(us), withoutTimeZone(us.timeFormat(QLocale::LongFormat)));
    EXPECT_FALSE(longTimeFormat(us).contains(u't'));
}

} // namespace
} // namespace tavistra
