#pragma once

// The Client and Site pages without their widgets: the Site page's lists, the map query, the total of
// the booking, the overall rating, and what Modify does to the open report after the setup dialog.

#include "store/inspections.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tavistra {

class DataFolders;
class ReportSession;
class XmlDocument;
class XmlElement;

// ---- the Site page's lists (free text is allowed in all of them) -----------------------------------------

const QStringList& occupiedChoices();
const QStringList& constructionTypes();
const QStringList& furnishedChoices();
const QStringList& houseStyles(); // "--" entries separate groups and can be chosen like any entry
const QStringList& storiesChoices();
const QStringList& foundationTypes();
const QStringList& orientations();
const QStringList& climates();
const QStringList& lastRainSnowChoices();
const QStringList& humidityChoices(); // "0%" to "100%" in steps of 5
const QStringList& soilConditions();

// ---- values shown -----------------------------------------------------------------------------------------

// An element that exists and has content.
bool isPresent(const XmlElement& element);

// lblTotal: the fee label plus the taxes label, each read as a number (0 when not a number).
QString bookingTotal(const QString& fee, const QString& taxes);

// The overall rating of a general document's Summary: 1 to 10, or 0 for none (empty, not a decimal
// integer, or out of range).
int overallRating(const XmlElement& overallRatingElement);

// ---- the map --------------------------------------------------------------------------------------------

// The web map service's base address: the value "MapService" of the main window's registry key when set,
// else a built-in address.
QUrl mapServiceAddress();
QUrl defaultMapServiceAddress();

// The map query of a site address: base "?" then "address=", "&city=", "&state=" (the two-letter code of
// the state or province), "&zipcode=" for the parts present, every value percent-encoded. Blanks are
// written "+" when the address names a country, "%20" otherwise.
QUrl mapQuery(const QUrl& base, const XmlElement& siteAddress);

// ---- Modify ---------------------------------------------------------------------------------------------

// After the setup dialog ended with OK in edit mode: the open report's record takes the finished
// booking, the report folder is made when missing ("Could not create report directory: " + number),
// reports.dat is saved, and the general document is filled from the record (photo and rating kept) and
// saved as general.xml. The caller refills the report list and shows the general document again.
void applyModifiedBooking(ReportSession& session, TInspections& index, const DataFolders& folders,
                          const TInspections::TItem& finished, bool useMetric);

} // namespace tavistra
