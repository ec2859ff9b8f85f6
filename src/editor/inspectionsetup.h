#pragma once

// The report setup dialog without its widgets: the fields with their vocabularies and defaults, the
// fee and tax computations, the key filters, the Finish checks and the record they produce.

#include "store/inspections.h"
#include "store/vocabularies.h"
#include "support/textkeys.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

namespace tavistra {

class Prompter;
class TzvConfig;
class TzvContacts;

// The address-book lists of the dialog, walked from the contacts in order.
struct ContactLists {
    QStringList agents;     // category exactly "Real Estate Agents"
    QStringList inspectors; // category exactly "Home Inspectors"
    QStringList everyone;   // every contact (referred by, booked by)
};
ContactLists contactLists(const TzvContacts& contacts);

// ---- amounts ---------------------------------------------------------------------------------------------

// Reads an amount typed in the user's format, with or without a currency sign, thousands separators and
// blanks ("$275.00", "1,250.00 $"); a text that holds no amount is 0.
double amountFromText(const QString& text, const QLocale& locale = QLocale());
// Two decimals in the user's format, no thousands separators ("275.00").
QString amountText(double amount, const QLocale& locale = QLocale());

// What the payment part of the dialog shows.
struct FeeDisplay {
    QString fee;       // the fee field
    QString taxes;     // the taxes field
    QString rateLabel; // lblTaxes: "5%", "10.00%", "0%"
    QString total;     // lblTotal

    bool operator==(const FeeDisplay&) const = default;
};

// A new setup: the preference fee and rate (both as typed in the preferences).
FeeDisplay newReportFees(const QString& preferenceFee, const QString& preferenceRate,
                         const QLocale& locale = QLocale());
// The fee field was changed: taxes follow the preference rate. The fee field keeps its text.
FeeDisplay feeChanged(const QString& feeText, const QString& preferenceRate,
                      const QLocale& locale = QLocale());
// The taxes field was changed: the rate label shows the rate the taxes make. Both fields keep their text.
FeeDisplay taxesChanged(const QString& feeText, const QString& taxesText, const QLocale& locale = QLocale());
// Edit mode: the record's fee and taxes win over the current preference rate.
FeeDisplay storedFees(const QString& recordFee, const QString& recordTaxes, const QString& preferenceRate,
                      const QLocale& locale = QLocale());

// ---- the fields ------------------------------------------------------------------------------------------

enum class SetupMode { NewReport, Edit };

// Everything the dialog's fields hold, as the person left them.
struct SetupFields {
    QString reportNo;
    QDate date;
    QTime time;
    QString title1, title2;
    QString firstName1, lastName1, firstName2, lastName2;
    QString phone, cell, email;
    QString addr1, addr2, city, province, postal, country;
    QString siteAddr1, siteAddr2, siteCity, siteProvince, siteZip, siteCountry;
    bool occupied = true;
    QString houseSize, yearBuilt, mls;
    QString sellerAgent, buyerAgent, referredBy, bookedBy;
    QString inspector, fee, taxes, paymentMethod, paymentStatus;
    QString paymentNote, notes;
};

// The new-report defaults; `today` is the date the picker starts on.
SetupFields newReportFields(const QString& reportNo, const TzvConfig& preferences, const QDate& today);

// The four values edit mode takes from the main window's Site and Client pages instead of the record,
// because they are edited there too.
struct MainWindowValues {
    QString houseSize, yearBuilt, paymentMethod, paymentStatus;
};

// Edit mode: the open report's record, with the four exceptions. Throws Error when the index has no
// record of that number, or when its date or time cannot be read in the user's formats.
SetupFields storedFields(const TInspections& index, const QString& reportNo,
                         const MainWindowValues& mainWindow);

// The fields as an index record, texts untouched; a date or time picker at its zero value gives an
// empty text.
TInspections::TItem recordFromFields(const SetupFields& fields);

// ---- Finish ----------------------------------------------------------------------------------------------

// Finish: shows a message for every required field left empty, one after another, and returns nothing;
// otherwise returns the record the fields make, trimmed, with the completed flag and spare fields cleared.
std::optional<TInspections::TItem> finishSetup(Prompter& prompter, const SetupFields& fields);
// Edit mode's Finish: the open report's record takes the finished record's values. Throws Error when the
// index has no record of that number.
void storeEditedRecord(TInspections& index, const TInspections::TItem& finished);

// Cancel: asks first; true when the person agrees to leave.
bool confirmCancel(Prompter& prompter);

// ---- the dialog's pages ----------------------------------------------------------------------------------

struct SetupPage {
    QString name;
    QString heading;
    QString explanation;
};
const std::array<SetupPage, 3>& setupPages();

} // namespace tavistra
