/*
 * Sees a date field's key presses and focus changes before the field does, and adjusts its
 * selection or date first. Each digit selects the part it should replace and records that part,
 * and a separator typed next is compared with the record to tell whether the field has already
 * moved on. Tab, Enter and loss of focus settle a short year.
 */
#include "support/ui/datetimetyping.h"

#include "support/datetext.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace tavistra {

void DateTimeTyping::install(QDateTimeEdit* field) {
    field->setDisplayFormat(withFourDigitYears(field->displayFormat()));
    field->installEventFilter(new DateTimeTyping(field));
}

DateTimeTyping::DateTimeTyping(QDateTimeEdit* field) : QObject(field), m_field(field) {}

bool DateTimeTyping::eventFilter(QObject* watched, QEvent* event) {
    // A field being destroyed loses the focus after it stopped being a date field.
    if (watched != m_field || !qobject_cast<QDateTimeEdit*>(watched))
        return false;
    if (event->type() == QEvent::FocusOut) {
        applyTwoDigitYear();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return ||
        key->key() == Qt::Key_Enter)
        applyTwoDigitYear();
    const QString typed = key->text();
    const bool digit = !typed.isEmpty() && typed.front().isDigit();
    if (separatorAfterFilledPart(typed)) {
        // Forgotten at once, so a second separator in a row does reach the field.
        m_partOfLastDigit = -1;
        return true;
    }
    m_partOfLastDigit = -1;
    if (digit) {
        selectPartForDigit();
        // Recorded before the field handles the digit. If that digit fills the month and the field
        // moves on to the day, a "/" typed next finds another current section and is swallowed.
        m_partOfLastDigit = static_cast<int>(m_field->currentSection());
    }
    return false;
}

void DateTimeTyping::selectPartForDigit() {
    const QLineEdit* line = m_field->findChild<QLineEdit*>();
    if (!line)
        return;
    if (line->hasSelectedText() && line->selectedText() == line->text()) {
        m_field->setCurrentSectionIndex(0);
        m_field->setSelectedSection(m_field->sectionAt(0));
        return;
    }
    const int cursor = line->cursorPosition();
    // In "03/15/2024" cursor 3 follows a "/", so the next digit replaces the whole day; at cursor
    // 4 it is simply typed into the part.
    const bool atPartStart = cursor == 0 || !line->text().at(cursor - 1).isLetterOrNumber();
    if (!line->hasSelectedText() && atPartStart)
        m_field->setSelectedSection(m_field->currentSection());
}

bool DateTimeTyping::separatorAfterFilledPart(const QString& typed) const {
    if (typed.isEmpty() || typed.front().isLetterOrNumber() || !typed.front().isPrint())
        return false;
    return m_partOfLastDigit >= 0 && m_partOfLastDigit != static_cast<int>(m_field->currentSection());
}

void DateTimeTyping::applyTwoDigitYear() {
    if (!(m_field->displayedSections() & QDateTimeEdit::YearSection))
        return;
    const QString year = m_field->sectionText(QDateTimeEdit::YearSection);
    bool ok = false;
    const int digits = year.toInt(&ok);
    // "24" is converted; a year of three or more characters stands as typed, and an empty one
    // fails toInt().
    if (!ok || year.size() > 2)
        return;
    const QDate shown = m_field->date();
    const int month = m_field->sectionText(QDateTimeEdit::MonthSection).toInt();
    const int day = m_field->sectionText(QDateTimeEdit::DaySection).toInt();
    // A month shown as a name, or a part the field lacks, reads as 0 and is taken from the current
    // date. An impossible date such as 30 February changes nothing.
    const QDate meant(yearOfTwoDigits(digits), month > 0 ? month : shown.month(),
                      day > 0 ? day : shown.day());
    if (meant.isValid())
        m_field->setDate(meant);
}

} // namespace tavistra
