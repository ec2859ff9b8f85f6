/*
 * Simulates a person typing into date and time fields and checks the value left behind. Keys go
 * through real focus and key events, because what a field accepts depends on its selection, its
 * cursor and the moment it loses focus. Plain Qt editors get the typing behaviour installed by
 * hand, while the bound field is used as it comes.
 */
#include "support/datetext.h"
#include "support/ui/datetimetyping.h"
#include "support/ui/zvcontrols.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

enum class Start { WholeTextSelected, CursorAtStart };

// Focuses the field as a person leaves it before typing, types the keys and leaves with Tab.
void typeInto(QDateTimeEdit& field, Start start, const QString& keys) {
    field.show();
    // Keyboard focus goes to a widget in the active window, so the window is activated before
    // setFocus().
    QApplication::setActiveWindow(&field);
    field.setFocus();
    if (start == Start::WholeTextSelected) {
        field.selectAll();
    } else {
        // The section is chosen first and the cursor placed afterwards; setting the cursor in the
        // inner line edit also clears any selection, so typing does not begin by replacing
        // selected text.
        field.setCurrentSectionIndex(0);
        field.findChild<QLineEdit*>()->setCursorPosition(0);
    }
    QTest::keyClicks(&field, keys);
    QTest::keyClick(&field, Qt::Key_Tab);
}

TEST(DateTimeTyping, TimesTakeWhatIsTypedOverThem) {
    const struct {
        const char* format;
        Start start;
        const char* keys;
        QTime expected;
    } cases[] = {
        {"hh:mm AP", Start::WholeTextSelected, "09:30 AM", QTime(9, 30)},
        {"hh:mm AP", Start::CursorAtStart, "09:30 AM", QTime(9, 30)},
        {"hh:mm AP", Start::CursorAtStart, "9", QTime(9, 0)},
        {"hh:mm AP", Start::WholeTextSelected, "11:05 PM", QTime(23, 5)},
        {"h:mm AP", Start::WholeTextSelected, "2:45 PM", QTime(14, 45)},
    };
    for (const auto& c : cases) {
        QTimeEdit field;
        field.setDisplayFormat(QString::fromLatin1(c.format));
        // No case expects 8:00, so a field that ignored the keys would fail. Typing just "9"
        // replaces the hour and keeps the minutes and AM, giving 9:00.
        field.setTime(QTime(8, 0));
        DateTimeTyping::install(&field);
        typeInto(field, c.start, QString::fromLatin1(c.keys));
        EXPECT_EQ(field.time(), c.expected) << c.format << " typed " << c.keys;
    }
}

TEST(DateTimeTyping, DatesTakeFourDigitYearsAndTwoByTheProgramsRule) {
    // Worked out at run time because the answer moves with the clock: 50 means 1950 until the
    // current year reaches 2030, and 2050 from then on.
    const int year50 = yearOfTwoDigits(50);
    const struct {
        Start start;
        const char* keys;
        QDate expected;
    } cases[] = {
        {Start::WholeTextSelected, "12/18/2026", QDate(2026, 12, 18)},
        {Start::CursorAtStart, "12/18/2026", QDate(2026, 12, 18)},
        {Start::WholeTextSelected, "3/4/2027", QDate(2027, 3, 4)},
        {Start::WholeTextSelected, "12/18/26", QDate(2026, 12, 18)},
        {Start::WholeTextSelected, "7/1/50", QDate(year50, 7, 1)},
    };
    for (const auto& c : cases) {
        QDateEdit field;
        field.setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat)); // "M/d/yy"
        field.setDate(QDate(2026, 1, 5));
        // Installing widens the year in the format already set, so the display format has to be in
        // place before this call.
        DateTimeTyping::install(&field);
        EXPECT_EQ(field.displayFormat(), "M/d/yyyy");
        typeInto(field, c.start, QString::fromLatin1(c.keys));
        EXPECT_EQ(field.date(), c.expected) << "typed " << c.keys;
    }
}

TEST(DateTimeTyping, BoundDateFieldsShowFourDigitYearsAndStoreTheShortFormat) {
    TzvDateTime field;
    field.setDate(QDate(2026, 1, 5));
    EXPECT_EQ(field.text(), "1/5/2026");
    typeInto(field, Start::WholeTextSelected, "12/18/2026");
    EXPECT_EQ(field.date(), QDate(2026, 12, 18));
    // The stored text keeps the two-digit year although the field shows four and date() holds the
    // full year.
    EXPECT_EQ(field.elementText(), "12/18/26");
}

} // namespace
} // namespace tavistra
