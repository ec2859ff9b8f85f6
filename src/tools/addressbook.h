#pragma once

// The address book's rules over the contact store: which contacts a category filter shows, the
// display name, the row that follows a deletion, and which field a detail control writes.

#include "store/contacts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavistra::addressbook {

inline constexpr QLatin1String kCaption{"Address Book"};
inline constexpr QLatin1String kNewContact{"New Contact"};
inline constexpr QLatin1String kEmptyList{"No contacts to display  "};
inline constexpr QLatin1String kAll{"All"};

// The filter list: "All", "Home Inspectors", "Real Estate Agents", "Clients", "General".
const QStringList& categoryFilters();
// The category of a contact: "General", "Clients", "Home Inspectors", "Real Estate Agents", "Trade".
const QStringList& categories();

// Positions of the contacts the filter shows, in collection order: all for "All", else those whose
// category is exactly the filter text.
QList<int> filteredPositions(const TzvContacts& contacts, const QString& filter);

// First name, one blank, last name.
QString displayName(const QString& firstName, const QString& lastName);

// The row to select after the row `removed` was deleted and `rowCount` rows are left; -1 for none.
int rowAfterDelete(int removed, int rowCount);

// The field a detail control writes, by the control's number: 0 Salute, 1 FirstName, 2 LastName,
// 3 DisplayName, 4 Category, 5 Title, 6 Company, 7 Phone, 8 CellPhone, 9 FaxPhone, 10 EmailAddress,
// 11 WebSite, 12 Address1, 13 Address2, 14 City, 15 State, 16 Zip, 17 Country, 18 Notes.
QString TzvContacts::TItem::*fieldOfTag(int tag);
inline constexpr int kFirstNameTag = 1;
inline constexpr int kLastNameTag = 2;
inline constexpr int kDisplayNameTag = 3;
inline constexpr int kTagCount = 19;

// Writes a detail control's text into a contact. Leaving a first or last name that changed rebuilds
// the display name; an unchanged one keeps a display name typed by hand. Returns true when the
// display name was rebuilt.
bool storeField(TzvContacts::TItem& contact, int tag, const QString& text);

} // namespace tavistra::addressbook
