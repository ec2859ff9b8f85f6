#pragma once

#include <QString>
#include <QStringList>

namespace tavistra {

// The state and province choices of every address form: Canadian provinces and territories, a "--"
// separator, then the states of the United States.
const QStringList& stateList();

// The country choices of every address form. Some entries end in a blank; stored values keep it, so
// the entries must stay exactly as they are.
const QStringList& countryList();

// The two-letter code of a state or province name (exact, case-sensitive), or empty.
QString stateCode(const QString& name);

// The position of the last entry exactly equal to text, or -1.
int indexOfText(const QStringList& entries, const QString& text);

// The fixed choices of the report setup dialog and the preferences.
const QStringList& salutations();
const QStringList& houseSizes();
const QStringList& houseAges();
const QStringList& feeChoices();
const QStringList& paymentMethods();
const QStringList& paymentStatuses();

// The suggestions of the section editor's recommendation fields for an observation: what to do,
// where, how urgently and at what cost. Stored values and the shipped templates use these texts
// exactly, trailing blanks included.
const QStringList& recommendations();
const QStringList& locations();
const QStringList& priorities();
const QStringList& costClasses();

// An entry of those lists whose spelling was corrected, under the spelling older versions stored.
struct RespelledEntry {
    const char* former;
    const char* current;
};
inline constexpr RespelledEntry kRespelledEntries[] = {
    {"Descretionary (improvements can be made but are not critical)",
     "Discretionary (improvements can be made but are not critical)"},
};
// A stored recommendation value as the lists spell it now: the corrected entry for a former spelling,
// any other text unchanged. A report written by an older version reads as the entry it meant.
QString currentSpelling(const QString& stored);
// The same for UTF-8 text: the corrected entry's text, or `stored` itself.
const char* currentSpelling(const char* stored);

} // namespace tavistra
