/*
 * Reads and writes the contact list as a component stream. One table, TItem::fields(), drives both
 * directions: reading looks a property name up in it and assigns through the member pointer,
 * writing passes the table to writeTextFields. The file functions are thin wrappers that hand the
 * bytes to read() or take them from write().
 */
#include "store/contacts.h"

#include "store/componentstream.h"
#include "support/savefile.h"

namespace tavistra {

namespace {

using TItem = TzvContacts::TItem;

constexpr QLatin1String kItems("Items");

// Keeps the order of TItem::fields(), so a position found in this list is also valid in that
// table.
std::array<QLatin1String, TItem::FieldCount> makeFieldNames() {
    std::array<QLatin1String, TItem::FieldCount> names{};
    for (int i = 0; i < TItem::FieldCount; ++i)
        names[i] = TItem::fields()[i].name;
    return names;
}

void readItem(ComponentReader& reader, TItem& item, std::array<TextReuse, TItem::FieldCount>& reuse) {
    // Both are built at the first contact and kept for later ones; `names` comes first because the
    // index is built from its data.
    static const auto names = makeFieldNames();
    static const NameIndex index(names.data(), static_cast<int>(names.size()));
    readItemProperties(reader, index, [&](int position, QByteArrayView name) {
        item.*(TItem::fields()[position].member) = reader.readText(name, reuse[position]);
    });
}

void readItems(ComponentReader& reader, TzvContacts::TItems& items) {
    std::array<TextReuse, TItem::FieldCount> reuse; // repeated values are shared, not copied
    readCollectionInto(reader, kItems, items, [&](TItem& item) { readItem(reader, item, reuse); });
}

} // namespace

// The stored property name is the member's own spelling, so renaming a member also changes the
// file format.
#define CONTACT_FIELD(name)                                                                                  \
    TItem::TextField {                                                                                       \
        QLatin1String(#name), &TItem::name                                                                   \
    }

// FieldCount must match the number of entries: a missing one would leave a null member pointer at
// the end.
const std::array<TItem::TextField, TItem::FieldCount>& TItem::fields() {
    static const std::array<TextField, FieldCount> fields = {
        CONTACT_FIELD(CID),       CONTACT_FIELD(Category), CONTACT_FIELD(Salute),
        CONTACT_FIELD(FirstName), CONTACT_FIELD(LastName), CONTACT_FIELD(DisplayName),
        CONTACT_FIELD(Title),     CONTACT_FIELD(Company),  CONTACT_FIELD(Phone),
        CONTACT_FIELD(CellPhone), CONTACT_FIELD(FaxPhone), CONTACT_FIELD(EmailAddress),
        CONTACT_FIELD(WebSite),   CONTACT_FIELD(Address1), CONTACT_FIELD(Address2),
        CONTACT_FIELD(City),      CONTACT_FIELD(State),    CONTACT_FIELD(Zip),
        CONTACT_FIELD(Country),   CONTACT_FIELD(Misc1),    CONTACT_FIELD(Misc2),
        CONTACT_FIELD(Notes),
    };
    return fields;
}

#undef CONTACT_FIELD

// The reference holds until the list next grows or shrinks, as the vector may move its contacts.
TItem& TzvContacts::add() {
    return Items.emplace_back();
}

// A negative position is caught too: -1 turns into the largest size_t, which at() rejects.
void TzvContacts::removeAt(int position) {
    Items.at(static_cast<size_t>(position)); // an invalid position throws std::out_of_range
    Items.erase(Items.begin() + position);
}

void TzvContacts::read(QByteArrayView data, const QString& source) {
    ComponentReader reader(data, source);
    readComponent(reader, Name, [&](QByteArrayView property) {
        if (!sameName(property, kItems))
            return false;
        readItems(reader, Items);
        return true;
    });
}

QByteArray TzvContacts::write() const {
    ComponentWriter writer;
    writer.writeHeader(QLatin1String("TzvContacts"), Name);
    writeCollection(writer, kItems, Items,
                    [&](const TItem& item) { writeTextFields(writer, item, TItem::fields()); });
    writeComponentEnd(writer, 16, 408);
    return writer.take();
}

void TzvContacts::loadFromFile(const QString& path) {
    loadComponentFile(path, [this](QByteArrayView data, const QString& source) { read(data, source); });
}

void TzvContacts::saveToFile(const QString& path) const {
    // The stream is complete before the file is touched, so an exception in write() leaves the old
    // file alone.
    writeFileAtomically(path, write());
}

} // namespace tavistra
