#pragma once

// The report index: one record per inspection report set up, kept in "reports.dat".

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <array>
#include <vector>

namespace tavistra {

class TInspections {
public:
    // One index record: the completed flag and forty-five texts, in their stored order.
    struct TItem {
        bool Completed = false;
        QString C1;
        QString C2;
        QString C3;
        QString ReportNo;
        QString InspectDate;
        QString InspectTime;
        QString Salute1;
        QString Salute2;
        QString FirstName1;
        QString FirstName2;
        QString LastName1;
        QString LastName2;
        QString HomePhone;
        QString MobilePhone;
        QString EmailAddress;
        QString CurrentAddr1;
        QString CurrentAddr2;
        QString CurrentCity;
        QString CurrentState;
        QString CurrentZip;
        QString CurrentCountry;
        QString InspectionAddr1;
        QString InspectionAddr2;
        QString InspectionCity;
        QString InspectionState;
        QString InspectionZip;
        QString InspectionCountry;
        QString MLS;
        QString Occupied;
        QString HouseSize;
        QString YearBuilt;
        QString SellerAgent;
        QString BuyerAgent;
        QString Inspector;
        QString Fee;
        QString Taxes;
        QString PaymentMethod;
        QString PaymentStatus;
        QString PaymentNote;
        QString ReferredBy;
        QString BookedBy;
        QString E39;
        QString E40;
        QString E41;
        QString Notes;

        struct TextField {
            QLatin1String name;
            QString TItem::*member;
        };
        static constexpr int TextFieldCount = 45;
        // The forty-five text fields in stored order (after `Completed`).
        static const std::array<TextField, TextFieldCount>& textFields();

        // The display name of a record.
        const QString& displayName() const { return ReportNo; }

        // Every finish of the report setup dialog clears the completed flag and the spare fields
        // (C1..C3, E39..E41); the dialog then fills the rest.
        void clearForSetup();

        bool operator==(const TItem&) const = default;
    };
    using TItems = std::vector<TItem>;

    QString Name = QStringLiteral("Inspections1");
    // Records in the order they were added; within one run a record is addressed by its position.
    TItems Items;

    int count() const { return static_cast<int>(Items.size()); }
    TItem& item(int position) { return Items.at(static_cast<size_t>(position)); }
    const TItem& item(int position) const { return Items.at(static_cast<size_t>(position)); }
    // Appends an empty record and returns it.
    TItem& add();
    void removeAt(int position);

    // The first record whose report number equals `reportNo` exactly, or -1 / nullptr.
    int indexOf(const QString& reportNo) const;
    TItem* find(const QString& reportNo);
    const TItem* find(const QString& reportNo) const;
    // Removes every record with that report number (report numbers are not unique); returns how many.
    int removeAll(const QString& reportNo);
    // A finished report was generated: sets `Completed` on the first record with that number.
    // Returns false when no record has it.
    bool markCompleted(const QString& reportNo);

    // The stream. Reading replaces the records and takes over the component name; on a read error
    // (StreamReadError) the records read before the fault stay.
    void read(QByteArrayView data, const QString& source);
    QByteArray write() const;

    // Reads "reports.dat"; a missing file leaves the index as it is. A damaged file is kept aside
    // as "reports.dat.damaged" before the read error is raised.
    void loadFromFile(const QString& path);
    // Writes the file atomically; throws Error when it cannot be written.
    void saveToFile(const QString& path) const;
};

} // namespace tavistra
