/*
 * Keeps the index of inspection records and converts it to and from a component stream. A record
 * is one boolean, Completed, plus the texts listed in TItem::textFields(); that table serves both
 * reading and writing, while the boolean is handled separately beside it. Records are looked up by
 * report number through indexOf(), on which find() and markCompleted() rest. Changes stay in
 * memory until saveToFile() is called.
 */
#include "store/inspections.h"

#include "store/componentstream.h"
#include "support/savefile.h"

#include <algorithm>

namespace tavistra {

namespace {

using TItem = TInspections::TItem;

constexpr QLatin1String kItems("Items");
constexpr QLatin1String kCompleted("Completed");

// Ties the stored name to the member's spelling: renaming a member would make its value in
// existing files unknown to the reader.
#define TEXT_FIELD(name)                                                                                     \
    TItem::TextField {                                                                                       \
        QLatin1String(#name), &TItem::name                                                                   \
    }

// Every field name, `Completed` first, for looking names up while reading.
std::array<QLatin1String, TItem::TextFieldCount + 1> makeFieldNames() {
    std::array<QLatin1String, TItem::TextFieldCount + 1> names{};
    names[0] = kCompleted;
    for (int i = 0; i < TItem::TextFieldCount; ++i)
        names[i + 1] = TItem::textFields()[i].name;
    return names;
}

// `reuse` holds the last text of each field, shared with the next record that repeats it.
void readItem(ComponentReader& reader, TItem& item, std::array<TextReuse, TItem::TextFieldCount>& reuse) {
    static const auto names = makeFieldNames();
    static const NameIndex index(names.data(), static_cast<int>(names.size()));
    readItemProperties(reader, index, [&](int position, QByteArrayView name) {
        // Position 0 is the boolean, which needs its own read call and has no slot in `reuse`. For
        // the others, position - 1 selects both the table entry and the reuse slot, so the two
        // must stay in step.
        if (position == 0)
            item.Completed = reader.readBoolean(name);
        else
            item.*(TItem::textFields()[position - 1].member) = reader.readText(name, reuse[position - 1]);
    });
}

void readItems(ComponentReader& reader, TInspections::TItems& items) {
    // The file's list replaces the records, also when it is empty: a restored index without records
    // must not show the records from before.
    std::array<TextReuse, TItem::TextFieldCount> reuse;
    // The one `reuse` array is captured by reference and outlives the single records, which lets a
    // text be shared from one record to the next.
    readCollectionInto(reader, kItems, items, [&](TItem& item) { readItem(reader, item, reuse); });
}

// Completed is written by hand because textFields() can only point to QString members.
void writeItem(ComponentWriter& writer, const TItem& item) {
    writer.writePropertyName(kCompleted);
    writer.writeBoolean(item.Completed);
    writeTextFields(writer, item, TItem::textFields());
}

} // namespace

// The order here is the order handed to the writer. A new text needs a member, an entry and a
// higher TextFieldCount together; too few entries would leave null member pointers at the end.
const std::array<TItem::TextField, TItem::TextFieldCount>& TItem::textFields() {
    static const std::array<TextField, TextFieldCount> fields = {
        TEXT_FIELD(C1),
        TEXT_FIELD(C2),
        TEXT_FIELD(C3),
        TEXT_FIELD(ReportNo),
        TEXT_FIELD(InspectDate),
        TEXT_FIELD(InspectTime),
        TEXT_FIELD(Salute1),
        TEXT_FIELD(Salute2),
        TEXT_FIELD(FirstName1),
        TEXT_FIELD(FirstName2),
        TEXT_FIELD(LastName1),
        TEXT_FIELD(LastName2),
        TEXT_FIELD(HomePhone),
        TEXT_FIELD(MobilePhone),
        TEXT_FIELD(EmailAddress),
        TEXT_FIELD(CurrentAddr1),
        TEXT_FIELD(CurrentAddr2),
        TEXT_FIELD(CurrentCity),
        TEXT_FIELD(CurrentState),
        TEXT_FIELD(CurrentZip),
        TEXT_FIELD(CurrentCountry),
        TEXT_FIELD(InspectionAddr1),
        TEXT_FIELD(InspectionAddr2),
        TEXT_FIELD(InspectionCity),
        TEXT_FIELD(InspectionState),
        TEXT_FIELD(InspectionZip),
        TEXT_FIELD(InspectionCountry),
        TEXT_FIELD(MLS),
        TEXT_FIELD(Occupied),
        TEXT_FIELD(HouseSize),
        TEXT_FIELD(YearBuilt),
        TEXT_FIELD(SellerAgent),
        TEXT_FIELD(BuyerAgent),
        TEXT_FIELD(Inspector),
        TEXT_FIELD(Fee),
        TEXT_FIELD(Taxes),
        TEXT_FIELD(PaymentMethod),
        TEXT_FIELD(PaymentStatus),
        TEXT_FIELD(PaymentNote),
        TEXT_FIELD(ReferredBy),
        TEXT_FIELD(BookedBy),
        TEXT_FIELD(E39),
        TEXT_FIELD(E40),
        TEXT_FIELD(E41),
        TEXT_FIELD(Notes),
    };
    return fields;
}

#undef TEXT_FIELD

// Resets the flag and six spare texts only; the report number, names, addresses and Notes keep
// their values.
void TItem::clearForSetup() {
    Completed = false;
    for (QString* spare : {&C1, &C2, &C3, &E39, &E40, &E41})
        spare->clear();
}

// A later add() or removal may move the records, so use the returned reference before changing the
// list again.
TItem& TInspections::add() {
    return Items.emplace_back();
}

// Later records move down by one, so positions and pointers obtained earlier must be looked up
// again.
void TInspections::removeAt(int position) {
    Items.at(static_cast<size_t>(position)); // an invalid position throws std::out_of_range
    Items.erase(Items.begin() + position);
}

// A linear search with an exact, case-sensitive match. The first of several equal numbers is
// returned, and -1 when there is none.
int TInspections::indexOf(const QString& reportNo) const {
    const auto found = std::find_if(Items.begin(), Items.end(),
                                    [&](const TItem& item) { return item.ReportNo == reportNo; });
    return found == Items.end() ? -1 : static_cast<int>(found - Items.begin());
}

// The pointer leads into the vector itself: edits through it change the stored record, and it must
// not be kept across an add or a removal.
TItem* TInspections::find(const QString& reportNo) {
    const int position = indexOf(reportNo);
    return position < 0 ? nullptr : &Items[static_cast<size_t>(position)];
}

const TItem* TInspections::find(const QString& reportNo) const {
    const int position = indexOf(reportNo);
    return position < 0 ? nullptr : &Items[static_cast<size_t>(position)];
}

// Unlike find(), this covers duplicates: two records with the same number give 2, and no match
// gives 0. `reportNo` must not refer to a stored record's own ReportNo, because records are moved
// while the list is being closed up.
int TInspections::removeAll(const QString& reportNo) {
    return static_cast<int>(
        std::erase_if(Items, [&](const TItem& item) { return item.ReportNo == reportNo; }));
}

// Marks just the first record with that number; false means none was found and nothing changed.
bool TInspections::markCompleted(const QString& reportNo) {
    TItem* item = find(reportNo);
    if (item)
        item->Completed = true;
    return item != nullptr;
}

void TInspections::read(QByteArrayView data, const QString& source) {
    ComponentReader reader(data, source);
    readComponent(reader, Name, [&](QByteArrayView property) {
        if (!sameName(property, kItems))
            return false;
        // Records are decoded straight into Items, not into a temporary list, so the previous ones
        // are not available for going back.
        readItems(reader, Items);
        return true;
    });
}

QByteArray TInspections::write() const {
    ComponentWriter writer;
    writer.writeHeader(QLatin1String("TInspections"), Name);
    writeCollection(writer, kItems, Items, [&](const TItem& item) { writeItem(writer, item); });
    writeComponentEnd(writer, 120, 456);
    return writer.take();
}

void TInspections::loadFromFile(const QString& path) {
    loadComponentFile(path, [this](QByteArrayView data, const QString& source) { read(data, source); });
}

// The whole stream is built in memory first, so the file is replaced only once write() has
// succeeded.
void TInspections::saveToFile(const QString& path) const {
    writeFileAtomically(path, write());
}

} // namespace tavistra
