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
// exactly, odd spellings and trailing blanks included.
const QStringList& recommendations();
const QStringList& locations();
const QStringList& priorities();
const QStringList& costClasses();

} // namespace tavistra
