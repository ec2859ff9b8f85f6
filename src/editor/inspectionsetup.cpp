/*
 * Carries a booking between the setup dialog's fields, the preferences and the index record, and
 * works out its fee and taxes. newReportFields or storedFields fills a SetupFields; finishSetup
 * turns it back into a record through recordFromFields, checks it and tidies it; storeEditedRecord
 * then puts an edited one into the index. The fee functions take texts and return a whole
 * FeeDisplay, keeping no state between calls. Missing input is reported through the Prompter,
 * while a stored record that cannot be found or read throws Error.
 */
#include "editor/inspectionsetup.h"

#include "store/contacts.h"
#include "store/newreport.h"
#include "store/preferences.h"
#include "store/vocabularies.h"
#include "support/error.h"
#include "support/money.h"
#include "support/prompter.h"

namespace tavistra {

ContactLists contactLists(const TzvContacts& contacts) {
    ContactLists lists;
    // The category tests do not exclude the last append, so a contact in "Home Inspectors" lands
    // in both inspectors and everyone. The comparison is case-sensitive, and names are neither
    // sorted nor merged when equal.
    for (const auto& contact : contacts.Items) {
        if (contact.Category == QLatin1String("Real Estate Agents"))
            lists.agents << contact.DisplayName;
        if (contact.Category == QLatin1String("Home Inspectors"))
            lists.inspectors << contact.DisplayName;
        lists.everyone << contact.DisplayName;
    }
    return lists;
}

// ---- amounts ---------------------------------------------------------------------------------------------

namespace {

// Takes the locale by value, so the caller's copy keeps its own number options. With grouping
// omitted, 1250 is written "1250.00" where an English locale would otherwise give "1,250.00".
QLocale plainNumbers(QLocale locale) {
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QString percentText(const QString& rate) {
    return rate + QLatin1Char('%');
}

} // namespace

double amountFromText(const QString& text, const QLocale& locale) {
    // Unreadable text and a typed zero come out alike, so the fee functions below need a single
    // test against 0.0 to cover both.
    return readMoney(text, locale).value_or(0.0);
}

QString amountText(double amount, const QLocale& locale) {
    return plainNumbers(locale).toString(amount, 'f', 2);
}

FeeDisplay newReportFees(const QString& preferenceFee, const QString& preferenceRate, const QLocale& locale) {
    // A fee of "275" at a rate of "5" gives taxes of 275 * 0.05 = 13.75 and shows "275.00",
    // "13.75", "5%" and "288.75". The amounts stay unrounded until amountText writes them, and the
    // label repeats the preference's text as it stands.
    const double fee = amountFromText(preferenceFee, locale);
    const double taxes = fee * (amountFromText(preferenceRate, locale) / 100.0);
    return {amountText(fee, locale), amountText(taxes, locale), percentText(preferenceRate),
            amountText(fee + taxes, locale)};
}

FeeDisplay feeChanged(const QString& feeText, const QString& preferenceRate, const QLocale& locale) {
    // The fee text goes back untouched, so the field is not reformatted while someone types in it.
    // "200" at a rate of "5" gives taxes "10.00" and total "210.00".
    const double fee = amountFromText(feeText, locale);
    // Without a fee the label shows 0% instead of the preference rate, to match the zero taxes
    // beside it.
    if (fee == 0.0)
        return {feeText, amountText(0, locale), QStringLiteral("0%"), amountText(0, locale)};
    const double taxes = fee * (amountFromText(preferenceRate, locale) / 100.0);
    return {feeText, amountText(taxes, locale), percentText(preferenceRate), amountText(fee + taxes, locale)};
}

FeeDisplay taxesChanged(const QString& feeText, const QString& taxesText, const QLocale& locale) {
    const double fee = amountFromText(feeText, locale);
    const double taxes = amountFromText(taxesText, locale);
    // Has to come before the division by fee below. The total is then 0.00 whatever the taxes
    // field holds, whereas storedFees would still count the taxes.
    if (fee == 0.0)
        return {feeText, taxesText, QStringLiteral("0%"), amountText(0, locale)};
    // The reverse of feeChanged: the rate is derived from the two amounts. A fee of "200" with
    // taxes of "25" gives "12.50%" and a total of "225.00".
    return {feeText, taxesText, percentText(amountText(taxes / fee * 100.0, locale)),
            amountText(fee + taxes, locale)};
}

FeeDisplay storedFees(const QString& recordFee, const QString& recordTaxes, const QString& preferenceRate,
                      const QLocale& locale) {
    Q_UNUSED(preferenceRate); // the record's taxes replace what the preference rate would give
    // A stored fee of "275.00" with taxes of "27.50" shows "10.00%" and "302.50". With no readable
    // fee and taxes of "20", the label is "0.00%" and the total "20.00".
    const double fee = amountFromText(recordFee, locale);
    const double taxes = amountFromText(recordTaxes, locale);
    // A fee that is not a number counts as nothing: the rate and the total then show what was paid in taxes,
    // never a rate made up from a pretend fee.
    const QString rate =
        fee != 0.0 && taxes != 0.0 ? amountText(taxes / fee * 100.0, locale) : amountText(0, locale);
    return {recordFee, recordTaxes, percentText(rate), amountText(fee + taxes, locale)};
}

// ---- the fields ------------------------------------------------------------------------------------------

namespace {

// The entry of a fixed list equal to a preference, or nothing.
QString listEntry(const QStringList& entries, const QString& text) {
    return indexOfText(entries, text) >= 0 ? text : QString();
}

bool isZeroDate(const QDate& date) {
    // An invalid date and 1899-12-30 both stand for no date, so that day itself can never be
    // recorded.
    return !date.isValid() || date == QDate(1899, 12, 30);
}
bool isZeroTime(const QTime& time) {
    // Midnight counts as no time entered, so recordFromFields leaves the time of a 00:00 booking
    // empty.
    return !time.isValid() || time == QTime(0, 0);
}

} // namespace

SetupFields newReportFields(const QString& reportNo, const TzvConfig& preferences, const QDate& today) {
    SetupFields fields;
    fields.reportNo = reportNo;
    fields.date = today;
    fields.time = QTime(8, 0);
    fields.title1 = QStringLiteral("Mr.");
    fields.title2 = QStringLiteral("Mrs.");
    // A preference that is not in the list leaves the field empty. The site's province and country
    // are copied from the checked client fields, so these lines must run first.
    fields.province = listEntry(stateList(), preferences.text(Pref::Province));
    fields.country = listEntry(countryList(), preferences.text(Pref::Country));
    fields.siteProvince = fields.province;
    fields.siteCountry = fields.country;
    fields.occupied = true;
    // Relies on houseSizes() having at least one entry.
    fields.houseSize = houseSizes().first();
    fields.yearBuilt = QStringLiteral("Unknown");
    fields.inspector = preferences.text(Pref::Inspector);
    // Only the fee and taxes are kept as fields; the rate label and total in the result are
    // dropped here. Both amounts are written in the default locale.
    const FeeDisplay fees =
        newReportFees(preferences.text(Pref::InspectionFee), preferences.text(Pref::InspectionTaxRate));
    fields.fee = fees.fee;
    fields.taxes = fees.taxes;
    fields.paymentMethod = preferences.text(Pref::PaymentMethod);
    fields.paymentStatus = preferences.text(Pref::PaymentStatus);
    return fields;
}

namespace {

QDate storedDate(const QString& text) {
    // Text that cannot be read stops the loading. A substitute date would look real in the dialog
    // and replace the stored one on Finish.
    const std::optional<QDate> date = readUserDate(text);
    if (!date)
        throw Error(QLatin1Char('\'') + text + QStringLiteral("' is not a valid date"));
    return *date;
}

QTime storedTime(const QString& text) {
    const std::optional<QTime> time = readUserTime(text);
    if (!time)
        throw Error(QLatin1Char('\'') + text + QStringLiteral("' is not a valid time"));
    return *time;
}

} // namespace

SetupFields storedFields(const TInspections& index, const QString& reportNo,
                         const MainWindowValues& mainWindow) {
    // The returned pointer refers to an entry of the index; its values are copied into the fields,
    // so editing them leaves the index alone until storeEditedRecord.
    const TInspections::TItem* record = index.find(reportNo);
    if (!record)
        throw Error(QStringLiteral("Could not find inspection record to update."));
    SetupFields f;
    f.reportNo = record->ReportNo;
    f.date = storedDate(record->InspectDate);
    f.time = storedTime(record->InspectTime);
    f.title1 = record->Salute1;
    f.title2 = record->Salute2;
    f.firstName1 = record->FirstName1;
    f.lastName1 = record->LastName1;
    f.firstName2 = record->FirstName2;
    f.lastName2 = record->LastName2;
    f.phone = record->HomePhone;
    f.cell = record->MobilePhone;
    f.email = record->EmailAddress;
    f.addr1 = record->CurrentAddr1;
    f.addr2 = record->CurrentAddr2;
    f.city = record->CurrentCity;
    f.province = record->CurrentState;
    f.postal = record->CurrentZip;
    f.country = record->CurrentCountry;
    f.siteAddr1 = record->InspectionAddr1;
    f.siteAddr2 = record->InspectionAddr2;
    f.siteCity = record->InspectionCity;
    f.siteProvince = record->InspectionState;
    f.siteZip = record->InspectionZip;
    f.siteCountry = record->InspectionCountry;
    // Anything but exactly "Yes", an empty text included, becomes false and is written back as
    // "No" when the dialog is finished.
    f.occupied = record->Occupied == QLatin1String("Yes");
    f.houseSize = mainWindow.houseSize;
    f.yearBuilt = mainWindow.yearBuilt;
    f.mls = record->MLS;
    f.sellerAgent = record->SellerAgent;
    f.buyerAgent = record->BuyerAgent;
    f.referredBy = record->ReferredBy;
    f.bookedBy = record->BookedBy;
    f.inspector = record->Inspector;
    f.fee = record->Fee;
    f.taxes = record->Taxes;
    f.paymentMethod = mainWindow.paymentMethod;
    f.paymentStatus = mainWindow.paymentStatus;
    f.paymentNote = record->PaymentNote;
    f.notes = record->Notes;
    return f;
}

TInspections::TItem recordFromFields(const SetupFields& f) {
    // The counterpart of storedFields: a field added to one needs its line in the other.
    // storeEditedRecord replaces the whole index entry, so a member not copied here loses its
    // stored value unless finishSetupRecord sets it. The names differ in places, as with postal
    // and CurrentZip.
    TInspections::TItem r;
    r.ReportNo = f.reportNo;
    // Empty date and time texts are what finishSetup reads as not given.
    r.InspectDate = isZeroDate(f.date) ? QString() : userDateText(f.date);
    r.InspectTime = isZeroTime(f.time) ? QString() : userTimeText(f.time);
    r.Salute1 = f.title1;
    r.Salute2 = f.title2;
    r.FirstName1 = f.firstName1;
    r.LastName1 = f.lastName1;
    r.FirstName2 = f.firstName2;
    r.LastName2 = f.lastName2;
    r.HomePhone = f.phone;
    r.MobilePhone = f.cell;
    r.EmailAddress = f.email;
    r.CurrentAddr1 = f.addr1;
    r.CurrentAddr2 = f.addr2;
    r.CurrentCity = f.city;
    r.CurrentState = f.province;
    r.CurrentZip = f.postal;
    r.CurrentCountry = f.country;
    r.InspectionAddr1 = f.siteAddr1;
    r.InspectionAddr2 = f.siteAddr2;
    r.InspectionCity = f.siteCity;
    r.InspectionState = f.siteProvince;
    r.InspectionZip = f.siteZip;
    r.InspectionCountry = f.siteCountry;
    r.Occupied = f.occupied ? QStringLiteral("Yes") : QStringLiteral("No");
    r.HouseSize = f.houseSize;
    r.YearBuilt = f.yearBuilt;
    r.MLS = f.mls;
    r.SellerAgent = f.sellerAgent;
    r.BuyerAgent = f.buyerAgent;
    r.ReferredBy = f.referredBy;
    r.BookedBy = f.bookedBy;
    r.Inspector = f.inspector;
    r.Fee = f.fee;
    r.Taxes = f.taxes;
    r.PaymentMethod = f.paymentMethod;
    r.PaymentStatus = f.paymentStatus;
    r.PaymentNote = f.paymentNote;
    r.Notes = f.notes;
    return r;
}

// ---- Finish ----------------------------------------------------------------------------------------------

std::optional<TInspections::TItem> finishSetup(Prompter& prompter, const SetupFields& fields) {
    TInspections::TItem record = recordFromFields(fields);
    // The checks run on the record, not the fields, so zero dates and times have already become
    // empty; the two flags tell whether each was given.
    const QStringList problems =
        setupRecordProblems(record, !record.InspectDate.isEmpty(), !record.InspectTime.isEmpty());
    for (const QString& problem : problems)
        prompter.show({recordSetupCaption(), problem, PromptIcon::Warning, PromptButtons::Ok});
    if (!problems.isEmpty())
        return std::nullopt;
    // Reached only when there were no problems, so a refused booking leaves no half-finished
    // record. The result is not stored here; that is up to the caller.
    finishSetupRecord(record);
    return record;
}

void storeEditedRecord(TInspections& index, const TInspections::TItem& finished) {
    // Finds the entry by number and overwrites it in place, so the report number stays the same.
    // Nothing is saved here: applyModifiedBooking calls this inside changeIndexFile, which gives
    // it the stored index to change.
    TInspections::TItem* record = index.find(finished.ReportNo);
    if (!record)
        throw Error(QStringLiteral("Could not find inspection record to update."));
    *record = finished;
}

bool confirmCancel(Prompter& prompter) {
    return prompter.askYes(recordSetupCaption(),
                           QStringLiteral("Are you sure you want to cancel this operation?"));
}

const std::array<SetupPage, 3>& setupPages() {
    // The outer braces belong to std::array and the inner pair to the plain array inside it; the
    // nested page entries need both.
    static const std::array<SetupPage, 3> pages{{
        {QStringLiteral("Client"), QStringLiteral("Client Information"),
         QStringLiteral(
             "Enter inspection date and time as well as contact information for the clients. Must at "
             "least have contact name and phone number.")},
        {QStringLiteral("Site"), QStringLiteral("Site Information"),
         QStringLiteral(
             "Enter inspection site address and general information about the house. You must include "
             "the inspection site address.")},
        {QStringLiteral("Misc"), QStringLiteral("Miscellaneous Information"),
         QStringLiteral("Enter inspector, payment fee, payment method and general notes to the inspector.")},
    }};
    return pages;
}

} // namespace tavistra
