#pragma once

// Splitting a text into the words a spell check looks at, and the options that leave words unchecked.

#include <QList>
#include <QString>
#include <QStringView>

namespace tavistra {

// Which words a check passes over without looking them up.
struct SpellOptions {
    QString dictionary = QStringLiteral("en_US");
    bool ignoreWithDigits = true; // "2nd", "R13"
    bool ignoreCapitals = true;   // "HVAC", "GFCI"
    bool ignoreAddresses = true;  // "www.example.com", "http://...", "name@example.com"
    bool checkAsYouType = true;   // red wavy underlining while typing

    bool operator==(const SpellOptions&) const = default;
};

// One word of a text: where it starts and how long it is, in UTF-16 units of the text.
struct TextWord {
    qsizetype start = 0;
    qsizetype length = 0;
    bool address = false; // a web or mail address, kept whole

    QStringView in(QStringView text) const { return text.mid(start, length); }
    qsizetype end() const { return start + length; }
    bool operator==(const TextWord&) const = default;
};

// The words of a text in order. A word is a run of letters and digits, with apostrophes (' and ’) kept
// inside it ("don't"); anything else separates words. A blank-separated piece that looks like a web or
// mail address is one word marked as an address.
QList<TextWord> splitWords(QStringView text);

// Whether the options leave this word unchecked.
bool ignoredByOptions(QStringView word, bool address, const SpellOptions& options);

} // namespace tavistra
