#pragma once

// The general document's values as the finished report prints them: the way the main window shows
// them on its Client and Site pages.

#include "store/reportdocuments.h"

#include <QString>
#include <QStringList>

namespace tavistra {

class TzvConfig;

// The three lines of an address group (`Addr1`, `Addr2`, `City`, `State`, `Zip`, `Country`).
struct AddressLines {
    QString line1; // Addr1[, Addr2]
    QString line2; // City[, State]
    QString line3; // Zip[    Country]

    // line 1, ", ", line 2, "  ", line 3: the address line on top of every page; a separator only
    // between two lines that have text.
    QString joined() const;
};
AddressLines addressLines(const XmlElement& address);

// A client's name line: client 1 is "Salutation Firstname Lastname" with the parts that are present;
// client 2 gets its salutation only when it has a name.
QString clientNameLine(const XmlElement& client, int number);
// Client 1's name line, followed by " and " and client 2's when that is not empty.
QString clientsLine(const GeneralInfo& general);

// A stored time as the report prints it, in the short time format without seconds ("9:30 AM"); 8:00 AM
// when there is none. A text that cannot be read as a time is printed as stored.
QString reportTimeText(const QString& stored);

// The temperature number; "25" when there is none.
QString temperatureText(const QString& stored);

// The labels of the people present ("Homeowner :", ...) whose entry is "Yes", in the fixed order.
QStringList peoplePresentLabels(const GeneralInfo& general);

// The rating picture of the summary: "sr" + rating + ".bmp", or "sr5.jpg" for an empty rating.
QString ratingPicture(const QString& rating);

// The preference text that explains the overall rating, read by its fixed position.
QString ratingExplanation(const TzvConfig& preferences);

} // namespace tavistra
