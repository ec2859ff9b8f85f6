/*
 * Holds the address book's rules as functions that keep no contacts of their own: they read a
 * collection or change the one contact passed in. A filter gives positions in the collection, and
 * a control's number leads through fieldOfTag() to the field that storeField() writes.
 */
#include "tools/addressbook.h"

#include <array>

namespace tavistra::addressbook {

using TItem = TzvContacts::TItem;

const QStringList& categoryFilters() {
    static const QStringList filters{kAll, QStringLiteral("Home Inspectors"),
                                     QStringLiteral("Real Estate Agents"), QStringLiteral("Clients"),
                                     QStringLiteral("General")};
    return filters;
}

// "Trade" has no entry in categoryFilters(), so such contacts show up under "All" alone.
const QStringList& categories() {
    static const QStringList names{QStringLiteral("General"), QStringLiteral("Clients"),
                                   QStringLiteral("Home Inspectors"), QStringLiteral("Real Estate Agents"),
                                   QStringLiteral("Trade")};
    return names;
}

QList<int> filteredPositions(const TzvContacts& contacts, const QString& filter) {
    QList<int> positions;
    for (int i = 0; i < contacts.count(); ++i) {
        if (filter == kAll || contacts.item(i).Category == filter)
            positions << i;
    }
    return positions;
}

QString displayName(const QString& firstName, const QString& lastName) {
    return firstName + QLatin1Char(' ') + lastName;
}

int rowAfterDelete(int removed, int rowCount) {
    // qBound needs a lower limit that is not above the upper one, so an empty list leaves here.
    // Deleting row 2 with two rows left gives 1; with five left it gives 2.
    if (rowCount <= 0)
        return -1;
    return qBound(0, removed, rowCount - 1);
}

QString TItem::*fieldOfTag(int tag) {
    // The position in this array is the control's number, so the order must match the numbering.
    // One field too few would leave a null pointer at the end.
    static constexpr std::array<QString TItem::*, kTagCount> fields{
        &TItem::Salute,       &TItem::FirstName, &TItem::LastName, &TItem::DisplayName, &TItem::Category,
        &TItem::Title,        &TItem::Company,   &TItem::Phone,    &TItem::CellPhone,   &TItem::FaxPhone,
        &TItem::EmailAddress, &TItem::WebSite,   &TItem::Address1, &TItem::Address2,    &TItem::City,
        &TItem::State,        &TItem::Zip,       &TItem::Country,  &TItem::Notes};
    return tag >= 0 && tag < kTagCount ? fields[static_cast<size_t>(tag)] : nullptr;
}

bool storeField(TItem& contact, int tag, const QString& text) {
    QString TItem::*field = fieldOfTag(tag);
    if (!field)
        return false;
    // Compared before the assignment, after which the two would be equal.
    const bool changed = contact.*field != text;
    contact.*field = text;
    if ((tag == kFirstNameTag || tag == kLastNameTag) && changed) {
        contact.DisplayName = displayName(contact.FirstName, contact.LastName);
        return true;
    }
    return false;
}

} // namespace tavistra::addressbook
