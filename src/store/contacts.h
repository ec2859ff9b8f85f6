#pragma once

// The contact store of the address book, kept in "contacts.dat".

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <array>
#include <vector>

namespace tavistra {

class TzvContacts {
public:
    // A contact: twenty-two texts in their stored order.
    struct TItem {
        QString CID;
        QString Category;
        QString Salute;
        QString FirstName;
        QString LastName;
        QString DisplayName;
        QString Title;
        QString Company;
        QString Phone;
        QString CellPhone;
        QString FaxPhone;
        QString EmailAddress;
        QString WebSite;
        QString Address1;
        QString Address2;
        QString City;
        QString State;
        QString Zip;
        QString Country;
        QString Misc1;
        QString Misc2;
        QString Notes;

        struct TextField {
            QLatin1String name;
            QString TItem::*member;
        };
        static constexpr int FieldCount = 22;
        static const std::array<TextField, FieldCount>& fields();

        bool operator==(const TItem&) const = default;
    };
    using TItems = std::vector<TItem>;

    QString Name = QStringLiteral("zvContacts1");
    // Contacts in collection order; a contact is addressed by its position.
    TItems Items;

    int count() const { return static_cast<int>(Items.size()); }
    TItem& item(int position) { return Items.at(static_cast<size_t>(position)); }
    const TItem& item(int position) const { return Items.at(static_cast<size_t>(position)); }
    // Appends an empty contact and returns it.
    TItem& add();
    // Removes a contact; every later contact moves down by one.
    void removeAt(int position);
    void clear() { Items.clear(); }

    // The stream. Reading replaces the contacts and takes over the component name; on a read error
    // (StreamReadError) the contacts read before the fault stay.
    void read(QByteArrayView data, const QString& source);
    QByteArray write() const;

    // Reads "contacts.dat" when it exists (a damaged file is kept aside as "contacts.dat.damaged"
    // before the read error is raised); otherwise leaves the store as it is.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;
};

} // namespace tavistra
