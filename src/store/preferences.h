#pragma once

// The preference store: named values in a fixed built-in order, kept in "config.dat".

#include "store/componentstream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

namespace tavistra {

// The preferences by name, in the store's order. Read and write them by these keys: a misspelt key
// does not compile, where a misspelt name would read as empty.
enum class Pref {
    CompanyName,
    Address1,
    Address2,
    City,
    Province,
    Zip,
    Country,
    Phone,
    Fax,
    Email,
    Website,
    Inspector,
    GeneralPageHeader,
    FirstPageFooter,
    AllPagesFooter,
    TopSectionSummary,
    OverallRating,
    AutoSave,
    ReportPrefix,
    DefaultProvince,
    DefaultCountry,
    UseMetric,
    InspectionFee,
    InspectionTaxRate,
    PaymentMethod,
    PaymentStatus,
    LastReportNo,
    AutoSpellCheck,
    RecommendedReading,
    EmailSubject, // the message that sends the report to the client; %ADDRESS% and %DATE% are filled in
    EmailBody,
    SummaryAmount, // the amount above which the summary's concerns lie, filled into its text as %AMOUNT%
};
inline constexpr size_t kPrefCount = static_cast<size_t>(Pref::SummaryAmount) + 1;

// How a preference is stored: a text, a truth value or a whole number.
enum class PrefKind { Text, Flag, Number };

struct PrefInfo {
    QString name;
    PrefKind kind;
    StreamValue builtIn; // the value a new store starts with
};

// The row of the one table of names, kinds and built-in values.
const PrefInfo& prefInfo(Pref key);
const std::array<PrefInfo, kPrefCount>& prefTable();

class TzvConfig {
public:
    // A preference: its name and a value that is a text, a boolean, an integer, or nothing.
    struct TItem {
        QString Name;
        StreamValue Value;

        bool hasValue() const { return !std::holds_alternative<std::monostate>(Value); }
        // The value as text: nothing gives "", booleans "True" / "False", integers their digits.
        QString text() const;
        // As integer: nothing is 0, true is -1, false 0; a text must hold a number or "True" / "False"
        // (any case), else Error is thrown.
        qint32 integer() const;
        // As boolean: the integer is not 0.
        bool flag() const;

        bool operator==(const TItem&) const = default;
    };
    using TItems = std::vector<TItem>;

    // Positions that other parts of the program read directly.
    static constexpr int OverallRatingPosition = static_cast<int>(Pref::OverallRating);
    static constexpr int LastReportNoPosition = static_cast<int>(Pref::LastReportNo);
    static constexpr int AutoSpellCheckPosition = static_cast<int>(Pref::AutoSpellCheck);

    // The built-in list: every preference name at its fixed position with its default (the first 29 are the
    // oldest). New preferences may only be appended at its end.
    static const TItems& builtIn();
    // A store holding the built-in list (the master store).
    static TzvConfig master();

    QString Name = QStringLiteral("zvConfig1");
    QString Version = QStringLiteral("1.0");
    TItems Items;

    int count() const { return static_cast<int>(Items.size()); }
    TItem& item(int position) { return Items.at(static_cast<size_t>(position)); }
    const TItem& item(int position) const { return Items.at(static_cast<size_t>(position)); }
    // The first item with that name, or nullptr.
    TItem* find(QStringView name);
    const TItem* find(QStringView name) const;

    // Typed access by name. A name the store lacks reads as nothing ("", false, 0).
    QString text(QStringView name) const;
    bool flag(QStringView name) const;
    qint32 integer(QStringView name) const;
    // Setters change the first item of that name; a name the store lacks is appended, so that the
    // value is kept.
    void setValue(QStringView name, StreamValue value);
    void setText(QStringView name, const QString& value) { setValue(name, value); }
    void setFlag(QStringView name, bool value) { setValue(name, value); }
    void setInteger(QStringView name, qint32 value) { setValue(name, value); }

    // The same by key.
    QString text(Pref key) const { return text(prefInfo(key).name); }
    bool flag(Pref key) const { return flag(prefInfo(key).name); }
    qint32 integer(Pref key) const { return integer(prefInfo(key).name); }
    void setText(Pref key, const QString& value) { setValue(prefInfo(key).name, value); }
    void setFlag(Pref key, bool value) { setValue(prefInfo(key).name, value); }
    void setInteger(Pref key, qint32 value) { setValue(prefInfo(key).name, value); }

    // Completes an older store: when it has fewer items than the built-in list, copies of the built-in
    // items from its count onwards are appended. Items are matched by position, never by name.
    void completeFromBuiltIn();
    // A number or truth-value preference whose stored text reads as neither (a hand-edited "abc") is set
    // to its built-in value, in memory only. Returns one line per value replaced, naming it.
    QStringList replaceUnreadableValues();

    // The stream. Reading the items clears the store first; on a read error (StreamReadError) the
    // items read before the fault stay.
    void read(QByteArrayView data, const QString& source);
    QByteArray write() const;

    // Reads "config.dat" when it exists (a damaged file is kept aside as "config.dat.damaged" before
    // the read error is raised); otherwise leaves the store as it is.
    void loadFromFile(const QString& path);
    // Start-up: load, then complete from the built-in list, also when the load failed (the read error
    // is raised after completing).
    void loadAndComplete(const QString& path);
    void saveToFile(const QString& path) const;
};

} // namespace tavistra
