#include "support/naturalcompare.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

struct Case {
    const char* a;
    const char* b;
    int expected; // sign of compare(a, b)
};

} // namespace

// The test program runs with English (United States) as the default locale: short dates are M/d/yy.
TEST(NaturalCompare, OrdersTextsAsPeopleReadThem) {
    const Case cases[] = {
        {"Item 2", "Item 10", -1},
        {"Item 10", "Item 9", 1},
        {"a10b2", "a10b10", -1},
        {"same", "same", 0},
        {"abc", "abc1", 0}, // one text runs out of runs first
        {"007", "7", 0},    // equal values
        {"a", "A", -1},     // case-sensitive collation, lower case first
        {"apple", "Banana", -1},
        {"12/1/07", "2/8/08", -1}, // by date, though 12 > 2
        {"2/8/08", "11/1/08", -1},
        {"2/8/2008", "11/1/08", -1},  // four-digit years read too
        {"12/31/1999", "1/1/00", -1}, // two-digit years 00-29 are this century
        {"2/8/08", "2/8/2008", 0},
        {"2/8/08", "Item", -1}, // not both dates: runs
        // Digit runs far beyond 64 bits compare by value without overflowing.
        {"x123456789012345678901234567890", "x99999999999999999999", 1},
        {"x000000000000000000000000000000001", "x2", -1},
        {"184467440737095516160", "184467440737095516161", -1},
    };
    const NaturalComparer comparer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(comparer.compare(QString(c.a), QString(c.b))), c.expected);
        EXPECT_EQ(sign(comparer.compare(QString(c.b), QString(c.a))), -c.expected);
    }
    EXPECT_EQ(sign(naturalCompare("Item 2", "Item 10")), -1);
}

TEST(NaturalCompare, DatesFollowTheLocalesShortFormat) {
    const NaturalComparer german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_LT(german.compare(QString("31.12.07"), QString("08.02.08")), 0);
    EXPECT_EQ(german.readShortDate("08.02.08"), QDate(2008, 2, 8));
    EXPECT_FALSE(german.readShortDate("2/8/08").has_value());
    const NaturalComparer english;
    EXPECT_EQ(english.readShortDate("2/8/08"), QDate(2008, 2, 8));
    EXPECT_FALSE(english.readShortDate("12").has_value());
    EXPECT_FALSE(english.readShortDate("").has_value());
}

TEST(NaturalCompare, DigitRunsCompareByValueAtAnyLength) {
    EXPECT_EQ(compareDigitRuns(u"10", u"9"), 1);
    EXPECT_EQ(compareDigitRuns(u"0009", u"10"), -1);
    EXPECT_EQ(compareDigitRuns(u"000", u"0"), 0);
    const QString huge(400, u'9');
    EXPECT_EQ(compareDigitRuns(huge, QString(399, u'9')), 1);
    EXPECT_EQ(compareDigitRuns(huge, huge), 0);
}
