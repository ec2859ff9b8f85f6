/*
 * Holds the preferences as an ordered list of named values and moves that list to and from a
 * component stream on disk. One static table supplies the names, kinds and defaults; the built-in
 * list, the lookup by key and the repair of unreadable values are all derived from it. A typed
 * read goes from the key to its table row, from the row's name to the first matching item, and
 * then through that item's conversion. At start-up the file is read first and missing positions
 * are filled afterwards. Repairing unreadable values is a separate call, to be made before typed
 * reads that must not throw.
 */
#include "store/preferences.h"

#include "support/error.h"
#include "support/savefile.h"

#include <array>

namespace tavistra {

namespace {

// The long default texts, each one paragraph of a single line. %COMPANY%, %AMOUNT% and %YEAR% are filled in
// when a report is made (see companytexts.h).
constexpr char16_t kGeneralPageHeader[] =
    u"This report represents the general condition of the home listed below. As with all "
    u"homes, it is important to remember that maintenance and improvements to house systems "
    u"will be required from time to time. The improvements recommended in this report are not "
    u"considered unusual for a home of this age.";

constexpr char16_t kAllPagesFooter[] = u"\u00A9 %YEAR% Copyright %COMPANY%, All Rights Reserved";

constexpr char16_t kOverallRating[] =
    u"The following rating reflects the inspector's opinion on both the original construction "
    u"quality and the current condition of the home based on a comparison of similar type homes.";

constexpr char16_t kFirstPageFooter[] =
    u"This report has been produced for the exclusive use of the client(s) listed in the "
    u"report title. In accordance with your signed contract and subject to the terms and "
    u"conditions agreed upon therein. Use of this report by any third party is prohibited. "
    u"This report is the property of %COMPANY%. All printed content is based "
    u"on the sole observations of the inspector.";

// The dollar sign is part of this text, so the amount is filled in without one: the built-in
// "1,000" gives "greater than $1,000".
constexpr char16_t kTopSectionSummary[] =
    u"Major concerns and potentially significant expenses (greater than $%AMOUNT%) "
    u"in the near future are identified below. This page must not be considered the complete "
    u"inspection report. Please read all the pages and attached documentation for a full "
    u"understanding of the present condition of the house based on a visual examination of the "
    u"readily accessible features at the time of the inspection. Please be aware that "
    u"conditions may change prior to you moving in. This report is not a guarantee, warranty "
    u"or an insurance policy with regards to the property.";

constexpr char16_t kRecommendedReading[] =
    u"The following reading materials are highly recommended. This information is presented "
    u"for your educational purposes only. %COMPANY% does not in any way "
    u"suggest that you have to repair, replace or install any of the recommendations presented "
    u"in the material. As with any home improvement project, it is always wise to advise "
    u"yourself of all the options available. The information presented here provides you with "
    u"some of the options for your consideration.";
// These property names are used for both reading and writing, so changing one means that files
// already saved under the old name no longer match it.
constexpr QLatin1String kItems("Items");
constexpr QLatin1String kName("Name");
constexpr QLatin1String kValue("Value");
constexpr QLatin1String kVersion("Version");

using TItem = TzvConfig::TItem;

// The position given to the lambda is the property's place in kNames, 0 for the name and otherwise
// the value. The order of that array and the two branches must therefore change together.
void readItem(ComponentReader& reader, TItem& item) {
    static constexpr std::array kNames{kName, kValue};
    static const NameIndex index(kNames.data(), static_cast<int>(kNames.size()));
    readItemProperties(reader, index, [&](int position, QByteArrayView property) {
        if (position == 0)
            item.Name = reader.readText(property);
        else
            item.Value = reader.readValue(property);
    });
}

void readItems(ComponentReader& reader, TzvConfig::TItems& items) {
    readCollectionInto(reader, kItems, items, [&](TItem& item) { readItem(reader, item); });
}

// Ends the conversion with a message that replaceUnreadableValues() hands on as its report line,
// so it has to make sense by itself. Passing both texts in one arg() call fills the two markers in
// a single pass; a value that itself contains "%1" is shown as it stands.
[[noreturn]] void failConversion(const TItem& item) {
    throw Error(
        QStringLiteral("The preference \"%1\" holds \"%2\", which is neither a number nor True or False.")
            .arg(item.Name, item.text()));
}

} // namespace

QString TItem::text() const {
    if (const auto* text = std::get_if<QString>(&Value))
        return *text;
    if (const auto* flag = std::get_if<bool>(&Value))
        return *flag ? QStringLiteral("True") : QStringLiteral("False");
    if (const auto* number = std::get_if<qint32>(&Value))
        return QString::number(*number);
    return {};
}

// Goes through integer(), so a text "2" is true, "0" is false, and an unreadable text throws here
// as well.
bool TItem::flag() const {
    return integer() != 0;
}

qint32 TItem::integer() const {
    if (const auto* number = std::get_if<qint32>(&Value))
        return *number;
    // Stored booleans and the words "True" and "False" below must give the same numbers, so that a
    // flag reads alike whether it was saved as a boolean or as text.
    if (const auto* flag = std::get_if<bool>(&Value))
        return *flag ? -1 : 0;
    // Blanks around the text are ignored, so " 12 " gives 12 and " true" gives -1. An empty text
    // is not the same as no value: it fails the conversion and throws, while an item holding
    // nothing gives 0.
    if (const auto* text = std::get_if<QString>(&Value)) {
        const QString trimmed = text->trimmed();
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1;
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        const qint32 number = trimmed.toInt(&ok);
        // Also reached by digits outside the 32-bit range, such as "3000000000".
        if (!ok)
            failConversion(*this);
        return number;
    }
    return 0;
}

// The order of the rows must equal that of the Pref enum, because prefInfo() uses the key as the
// row number. The compiler does not check this: two swapped rows would give both keys the wrong
// name and default, and a key without a row would leave an empty row at the end. The kind decides
// whether replaceUnreadableValues() looks at a value; InspectionTaxRate holds digits but is a
// Text, so it is not checked there.
const std::array<PrefInfo, kPrefCount>& prefTable() {
    // One row per key, in the store's order: name, kind, built-in value.
    static const std::array<PrefInfo, kPrefCount> table{{
        {QStringLiteral("CompanyName"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Address1"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Address2"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("City"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Province"), PrefKind::Text, StreamValue{QStringLiteral("Ontario")}},
        {QStringLiteral("Zip"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Country"), PrefKind::Text, StreamValue{QStringLiteral("Canada")}},
        {QStringLiteral("Phone"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Fax"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Email"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Website"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("Inspector"), PrefKind::Text, StreamValue{}},
        {QStringLiteral("GeneralPageHeader"), PrefKind::Text,
         StreamValue{QString::fromUtf16(kGeneralPageHeader)}},
        {QStringLiteral("FirstPageFooter"), PrefKind::Text,
         StreamValue{QString::fromUtf16(kFirstPageFooter)}},
        {QStringLiteral("AllPagesFooter"), PrefKind::Text, StreamValue{QString::fromUtf16(kAllPagesFooter)}},
        {QStringLiteral("TopSectionSummary"), PrefKind::Text,
         StreamValue{QString::fromUtf16(kTopSectionSummary)}},
        {QStringLiteral("OverallRating"), PrefKind::Text, StreamValue{QString::fromUtf16(kOverallRating)}},
        {QStringLiteral("AutoSave"), PrefKind::Flag, StreamValue{false}},
        {QStringLiteral("ReportPrefix"), PrefKind::Text, StreamValue{QStringLiteral("RPT")}},
        {QStringLiteral("DefaultProvince"), PrefKind::Text, StreamValue{QStringLiteral("Ontario")}},
        {QStringLiteral("DefaultCountry"), PrefKind::Text, StreamValue{QStringLiteral("Canada")}},
        {QStringLiteral("UseMetric"), PrefKind::Flag, StreamValue{true}},
        {QStringLiteral("InspectionFee"), PrefKind::Text, StreamValue{QStringLiteral("$275.00")}},
        {QStringLiteral("InspectionTaxRate"), PrefKind::Text, StreamValue{QStringLiteral("5")}},
        {QStringLiteral("PaymentMethod"), PrefKind::Text, StreamValue{QStringLiteral("Cash")}},
        {QStringLiteral("PaymentStatus"), PrefKind::Text,
         StreamValue{QStringLiteral("Collect at time of inspection")}},
        {QStringLiteral("LastReportNo"), PrefKind::Number, StreamValue{qint32(0)}},
        {QStringLiteral("AutoSpellCheck"), PrefKind::Flag, StreamValue{false}},
        {QStringLiteral("RecommendedReading"), PrefKind::Text,
         StreamValue{QString::fromUtf16(kRecommendedReading)}},
        {QStringLiteral("EmailSubject"), PrefKind::Text,
         StreamValue{QStringLiteral("Home inspection report: %ADDRESS%")}},
        {QStringLiteral("EmailBody"), PrefKind::Text,
         StreamValue{
             QStringLiteral("Hello, attached is the report of the home inspection at %ADDRESS% on %DATE%. "
                            "Please call me with any question about it.")}},
        {QStringLiteral("SummaryAmount"), PrefKind::Text, StreamValue{QStringLiteral("1,000")}},
    }};
    return table;
}

// The enumerator's value is the row: Pref::AutoSave is 17 and selects the eighteenth row.
const PrefInfo& prefInfo(Pref key) {
    return prefTable()[static_cast<size_t>(key)];
}

// Built once from the table, leaving out the kinds, and then shared by reference. Stores take
// copies of it, so changing a store's items does not alter the defaults.
const TzvConfig::TItems& TzvConfig::builtIn() {
    static const TItems items = [] {
        TItems built;
        for (const PrefInfo& info : prefTable())
            built.push_back({info.name, info.builtIn});
        return built;
    }();
    return items;
}

TzvConfig TzvConfig::master() {
    TzvConfig store;
    store.Name = QStringLiteral("zvConfigMaster");
    store.Items = builtIn();
    return store;
}

// Compares names exactly, including case, from the front; a later item with the same name is never
// reached this way. The pointer refers into Items, so do not keep it across a call that may
// append, such as setValue() or completeFromBuiltIn().
TItem* TzvConfig::find(QStringView name) {
    for (TItem& item : Items) {
        if (item.Name == name)
            return &item;
    }
    return nullptr;
}

// Casting const away is sound here because the other overload changes nothing, and the result
// becomes const again on return.
const TItem* TzvConfig::find(QStringView name) const {
    return const_cast<TzvConfig*>(this)->find(name);
}

QString TzvConfig::text(QStringView name) const {
    const TItem* item = find(name);
    return item ? item->text() : QString();
}

// Only a missing name is covered by the false default. An item whose text cannot be converted
// still throws Error, and the same holds for integer() below.
bool TzvConfig::flag(QStringView name) const {
    const TItem* item = find(name);
    return item && item->flag();
}

qint32 TzvConfig::integer(QStringView name) const {
    const TItem* item = find(name);
    return item ? item->integer() : 0;
}

// The value's type is not compared with the preference's kind. Complete the store before setting
// values: a name appended to an empty store takes position 0, and completeFromBuiltIn() would then
// start at position 1 and leave out CompanyName.
void TzvConfig::setValue(QStringView name, StreamValue value) {
    if (TItem* item = find(name))
        item->Value = std::move(value);
    else
        Items.push_back({name.toString(), std::move(value)});
}

// With 29 items read from an older file, positions 29 to 31 are added: EmailSubject, EmailBody and
// SummaryAmount. An empty store receives all 32 items, and one with 32 or more stays as it is.
// Because only the count is compared, a new preference put in the middle of the table would shift
// the later ones against stored files.
void TzvConfig::completeFromBuiltIn() {
    const TItems& all = builtIn();
    for (size_t position = Items.size(); position < all.size(); ++position)
        Items.push_back(all[position]);
}

QStringList TzvConfig::replaceUnreadableValues() {
    QStringList replaced;
    for (const PrefInfo& info : prefTable()) {
        // Any text is valid for a Text preference, so these are passed over, as are names the
        // store lacks.
        TItem* item = info.kind == PrefKind::Text ? nullptr : find(info.name);
        if (!item)
            continue;
        try {
            // Called only to see whether it throws; the number is dropped. For UseMetric, "yes"
            // throws and becomes true, the built-in value, while "2" converts and stays.
            item->integer();
        } catch (const Error& error) {
            replaced << error.message();
            item->Value = info.builtIn;
        }
    }
    return replaced;
}

void TzvConfig::read(QByteArrayView data, const QString& source) {
    ComponentReader reader(data, source);
    readComponent(reader, Name, [&](QByteArrayView property) {
        // The result tells the reader whether the property was consumed here; only these two names
        // are.
        if (sameName(property, kItems))
            readItems(reader, Items);
        else if (sameName(property, kVersion))
            Version = reader.readText(property);
        else
            return false;
        return true;
    });
}

// Empty parts are left out: an empty name or a value of nothing writes no property, which matches
// the state of a newly made item. An empty Version is omitted too, so a new store reading that
// stream keeps its own "1.0".
QByteArray TzvConfig::write() const {
    ComponentWriter writer;
    writer.writeHeader(QLatin1String("TzvConfig"), Name);
    writeCollection(writer, kItems, Items, [&](const TItem& item) {
        if (!item.Name.isEmpty()) {
            writer.writePropertyName(kName);
            writer.writeText(item.Name);
        }
        if (item.hasValue()) {
            writer.writePropertyName(kValue);
            writer.writeValue(item.Value);
        }
    });
    if (!Version.isEmpty()) {
        writer.writePropertyName(kVersion);
        writer.writeText(Version);
    }
    writeComponentEnd(writer, 16, 392);
    return writer.take();
}

void TzvConfig::loadFromFile(const QString& path) {
    loadComponentFile(path, [this](QByteArrayView data, const QString& source) { read(data, source); });
}

// Both paths end with a store that has every built-in position, which code reading by fixed
// position relies on. If a fault stops the reading after five items, those five stay and positions
// 5 to 31 get defaults. The bare throw then passes on the original exception with its type
// unchanged.
void TzvConfig::loadAndComplete(const QString& path) {
    try {
        loadFromFile(path);
    } catch (...) {
        completeFromBuiltIn();
        throw;
    }
    completeFromBuiltIn();
}

// The whole stream is built in memory before the file function is entered, so an exception while
// writing the items leaves the file on disk untouched.
void TzvConfig::saveToFile(const QString& path) const {
    writeFileAtomically(path, write());
}

} // namespace tavistra
