/*
 * Turns stored report values into what the pages show, and writes a modified booking to disk. The
 * choice lists, total, rating and map address come from fixed data, arguments or a registry
 * setting, and computing them changes nothing. isPresent decides whether an element counts as
 * filled in, and mapQuery asks it about the address parts. applyModifiedBooking is the one
 * function here that writes: report folder first, then the index file, then the general document
 * filled from that index.
 */
#include "editor/generalinfo.h"

#include "editor/inspectionsetup.h"
#include "store/datafolders.h"
#include "store/newreport.h"
#include "store/reportdocuments.h"
#include "store/reportsession.h"
#include "store/sharedfiles.h"
#include "store/vocabularies.h"
#include "support/error.h"
#include "support/registry.h"

#include <QDir>

namespace tavistra {

// ---- the Site page's lists
// ---------------------------------------------------------------------------------

const QStringList& occupiedChoices() {
    // Built on the first call and kept, so the returned reference stays valid; the other lists
    // here work the same way. recordFromFields writes these same two spellings, and storedFields
    // compares with "Yes" exactly, so a change here must be made there too.
    static const QStringList list{"Yes", "No"};
    return list;
}

const QStringList& constructionTypes() {
    static const QStringList list{"Wood Frame", "Metal Frame",    "Masonry",
                                  "Brick",      "Concrete Block", "Cinder Block"};
    return list;
}

const QStringList& furnishedChoices() {
    static const QStringList list{"Yes", "No", "Partial", "N/A"};
    return list;
}

const QStringList& houseStyles() {
    static const QStringList list{"Apartment",
                                  "Brownstone",
                                  "Cape Cod",
                                  "California Ranch",
                                  "Colonial",
                                  "Condominium",
                                  "Craftsman",
                                  "Mission",
                                  "Modern",
                                  "Prairie",
                                  "Ranch",
                                  "Spanish",
                                  "Tutor",
                                  "Townhouse",
                                  "Victorian",
                                  "--",
                                  "Detached",
                                  "Semi-Detached",
                                  "Back-Split",
                                  "Side-Split",
                                  "Condo - High Rise",
                                  "Condo - Townhouse",
                                  "Condo - Stacked",
                                  "Bi-Level",
                                  "Tri-Level",
                                  "--",
                                  "Single",
                                  "Duplex",
                                  "Triplex",
                                  "Fourplex",
                                  "Muilt-unit",
                                  "Single + Basement Apt",
                                  "Single + Suite"};
    return list;
}

const QStringList& storiesChoices() {
    static const QStringList list{"1", "1.5", "2", "2.5", "3", "4", "5", "Side-split", "Back-split"};
    return list;
}

const QStringList& foundationTypes() {
    static const QStringList list{"Basement", "Crawlspace", "Raised Foundation", "Slap"};
    return list;
}

const QStringList& orientations() {
    static const QStringList list{"North",      "South",      "East",       "West",
                                  "North-East", "North-West", "South-East", "South-West"};
    return list;
}

const QStringList& climates() {
    static const QStringList list{"Clear & Dry", "Partial Cloudy", "Overcast", "Raining", "Snowing"};
    return list;
}

const QStringList& lastRainSnowChoices() {
    // Runs from the most recent to the longest ago; keep that order when adding an entry.
    static const QStringList list{
        "Today",          "One day ago",      "Two days ago",    "Three days ago",
        "Four days ago",  "Five Days ago",    "Six Days ago",    "One week ago",
        "Two weeks ago",  "Three weeks ago",  "Four weeks ago",  "One month ago",
        "Two months ago", "Three months ago", "Four months ago", "More than four months ago"};
    return list;
}

const QStringList& humidityChoices() {
    // The lambda runs once, on the first call, and yields 21 entries because both 0 and 100 are
    // included.
    static const QStringList list = [] {
        QStringList steps;
        for (int percent = 0; percent <= 100; percent += 5)
            steps << QString::number(percent) + QLatin1Char('%');
        return steps;
    }();
    return list;
}

const QStringList& soilConditions() {
    static const QStringList list{"Dry", "Damp", "Wet", "Very Wet", "Frozen", "Snow Covered"};
    return list;
}

// ---- values shown -----------------------------------------------------------------------------------------

bool isPresent(const XmlElement& element) {
    // Tests for a null value, not an empty one: an element holding an empty, non-null string still
    // counts as present.
    return !element.isNull() && !element.value().isNull();
}

QString bookingTotal(const QString& fee, const QString& taxes) {
    // Reads both labels and writes the sum in the default locale: "275.00" and "13.75" give
    // "288.75". A label without an amount adds nothing.
    return amountText(amountFromText(fee) + amountFromText(taxes));
}

int overallRating(const XmlElement& overallRatingElement) {
    const QString text = overallRatingElement.isNull() ? QString() : overallRatingElement.value();
    if (text.isEmpty())
        return 0;
    // toInt alone would accept a sign or surrounding blanks, so "+7" has to be turned away here.
    // isDigit also accepts the digits of other scripts; the comparison with '9' limits the text to
    // 0 to 9.
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > u'9')
            return 0;
    }
    bool ok = false;
    const int rating = text.toInt(&ok);
    // "10" gives 10, while "0", "11" and a number too large for int all give 0.
    return ok && rating >= 1 && rating <= 10 ? rating : 0;
}

// ---- the map --------------------------------------------------------------------------------------------

QUrl defaultMapServiceAddress() {
    return QUrl(QStringLiteral("https://www.mapquest.com/maps"));
}

QUrl mapServiceAddress() {
    const auto settings = openRegistryKey(QStringLiteral("Software\\Orlenwick\\Tavistra\\Main"));
    // A missing value reads as an empty string and one of blanks is trimmed to empty, so both lead
    // to the built-in address below, as does text that is not a valid URL.
    const QString address = settings->value(QStringLiteral("MapService")).toString().trimmed();
    const QUrl url(address, QUrl::StrictMode);
    return address.isEmpty() || !url.isValid() ? defaultMapServiceAddress() : url;
}

QUrl mapQuery(const QUrl& base, const XmlElement& siteAddress) {
    const auto part = [&](const char* tag) { return siteAddress.findChild(QString::fromLatin1(tag)); };
    const bool plusForBlank = isPresent(part("Country"));
    const auto encode = [plusForBlank](const QString& value) {
        // Encoding comes before the swap: a plus sign typed in the address has already become %2B
        // and cannot be confused with one standing for a blank. With a country present, "12 Elm
        // St" becomes "12+Elm+St".
        QByteArray encoded = QUrl::toPercentEncoding(value);
        if (plusForBlank)
            encoded.replace("%20", "+");
        return encoded;
    };
    QByteArray query;
    if (isPresent(part("Addr1")))
        query += "address=" + encode(part("Addr1").value());
    if (isPresent(part("City")))
        query += "&city=" + encode(part("City").value());
    // The state goes through stateCode before it is encoded; the other parts are sent as stored.
    if (isPresent(part("State")))
        query += "&state=" + encode(stateCode(part("State").value()));
    if (isPresent(part("Zip")))
        query += "&zipcode=" + encode(part("Zip").value());
    // Works on a copy of the base, whose own query, if it has one, is replaced and not extended.
    QUrl url = base;
    url.setQuery(query.isEmpty() ? QStringLiteral("") : QString::fromLatin1(query),
                 QUrl::StrictMode); // keeps the "?"
    return url;
}

// ---- Modify ---------------------------------------------------------------------------------------------

void applyModifiedBooking(ReportSession& session, TInspections& index, const DataFolders& folders,
                          const TInspections::TItem& finished, bool useMetric) {
    const QString folder = session.reportFolder();
    // mkpath also succeeds when the folder already exists. Making it first means a failure here
    // throws before reports.dat is touched.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Could not create report directory: ") + session.reportNo());
    // Changed in reports.dat as it is now: tavistra-cli may have booked since the index was read.
    changeIndexFile(index, folders.reportsFile(),
                    [&](TInspections& stored) { storeEditedRecord(stored, finished); });
    // A reference, so the session's open document changes along with the file. The record is
    // looked up by the session's number while the index was changed under finished.ReportNo, so
    // both must name the same report.
    XmlDocument& general = session.documents().general();
    fillGeneralFromIndex(general, index, session.reportNo(), {useMetric, /*newReport=*/false});
    general.save(QDir(folder).filePath(ReportDocuments::fileName(ReportDocuments::kGeneral)));
}

} // namespace tavistra
