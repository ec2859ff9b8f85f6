#pragma once

// Typing into date and time fields as a person types: a digit typed at the start of a part (the hour,
// the month) replaces it, as does one typed over the whole selected text; a separator typed after a
// part that filled itself is not taken as a jump over the next part; years show four digits, and two
// typed digits stand for the year the program's one rule gives them.

#include <QObject>

class QDateTimeEdit;

namespace tavistra {

class DateTimeTyping : public QObject {
    Q_OBJECT
public:
    // Installs on the field; the filter belongs to it. Widens the field's two-digit years to four.
    static void install(QDateTimeEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DateTimeTyping(QDateTimeEdit* field);

    void selectPartForDigit();
    // A part that filled itself moved the cursor on; the separator the person types next is skipped.
    bool separatorAfterFilledPart(const QString& typed) const;
    void applyTwoDigitYear();

    QDateTimeEdit* m_field;
    int m_partOfLastDigit = -1; // the part the last digit went into; -1 after any other key
};

} // namespace tavistra
