/*
 * Builds the rows and guide texts of the paged reports as plain values without markup.
 * generalInformationRows reads the general data and the preferences through small lambdas that
 * append to one list, so the order of the calls is the order on the page. The guide functions
 * return fixed texts and take no input.
 */
#include "output/reportcontent.h"

#include "output/textescape.h"
#include "store/generalvalues.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"

namespace tavistra {

QList<InfoRow> generalInformationRows(const GeneralInfo& general, const TzvConfig& preferences) {
    using Kind = InfoRow::Kind;
    QList<InfoRow> rows;
    const auto site = [&](const char* tag) { return general.site(QString::fromLatin1(tag)); };
    // The row is added even when the value is empty, so a report with few details still shows
    // every label.
    const auto field = [&](const char* label, const QString& value) {
        rows.append({Kind::Field, QString::fromLatin1(label), value});
    };
    // A default InfoRow is of kind Blank.
    const auto blank = [&] { rows.append(InfoRow{}); };
    const auto heading = [&](const char* text) {
        rows.append({Kind::Heading, QString::fromLatin1(text), {}});
    };
    const AddressLines address = addressLines(general.siteAddress());

    blank();
    rows.append({Kind::Text, {}, preferences.text(Pref::GeneralPageHeader)});
    blank();
    heading("Site Information");
    field("Address", address.line1);
    // The second and third address lines stand below the first in the value column, and their rows
    // are added even when they are empty.
    rows.append({Kind::Continuation, {}, address.line2});
    rows.append({Kind::Continuation, {}, address.line3});
    blank();
    field("MLS #", site("MLS"));
    blank();
    field("Inspection Start Time", reportTimeText(site("StartTime")));
    field("Inspection End Time", reportTimeText(site("EndTime")));
    blank();
    field("Occupied", site("Occupied"));
    field("Year Built", site("YearBuilt"));
    field("House Size", site("HouseSize"));
    field("Construction", site("Construction"));
    field("Furnished", site("Furnished"));
    blank();
    heading("Structure Description");
    field("Style", site("Style"));
    field("Stories", site("Stories"));
    field("Foundation", site("Foundation"));
    field("Orientation (Front Facing)", site("Orientation"));
    blank();
    heading("Weather At Time Of Inspection");
    field("Climate", site("Climate"));
    field("Last Rain / Snow", site("LastRainSnow"));
    // The temperature and the two times above go through a formatting function; the other site
    // values are passed on as stored.
    field("Temperature", temperatureText(site("Temperature")));
    field("Humidity", site("Humidity"));
    field("Soil Conditions", site("SoilConditions"));
    blank();
    heading("People Present At Inspection");
    // These labels bring their own colon, hence Pair: a Field would print a second one. Without
    // any labels the heading stands with no rows under it.
    for (const QString& label : peoplePresentLabels(general))
        rows.append({Kind::Pair, label, QStringLiteral("Yes")});
    blank();
    const QString comments = site("Comments");
    // Trimming serves the test alone: comments of nothing but blanks get no heading, while others
    // keep their blanks and line breaks as stored. Without comments the list ends with the blank
    // row above.
    if (!trimBlanks(comments).isEmpty()) {
        heading("General Comments");
        rows.append({Kind::Text, {}, comments});
    }
    return rows;
}

// The last sentence leads into the terms of guideTerms, so those have to follow this paragraph
// directly.
QString howToReadText() {
    return QStringLiteral(
        "This report is organized into sections which represent the home's functional areas. Within each "
        "section you will find a general description of the area indicating what was and was not inspected. "
        "You will also find a list of limitations, if any, that restricted, or otherwise impacted, the "
        "inspection. A description and other useful information about the area is included, followed by the "
        "inspector's observations. Each observation will include a recommendation. For your convenience, the "
        "following recommendations may have been used in this report.");
}

// The terms are listed in the order they are printed. Each meaning starts in lower case because it
// continues its term as one sentence: "Monitor denotes an item ...". Adjacent literals join with
// nothing between them, so "replace" and "d before" read as "replaced before", and a piece that
// ends at a word needs its own space.
QList<GuideTerm> guideTerms() {
    return {
        {QStringLiteral("Improve"),
         QStringLiteral("denotes improvements or upgrades that are recommended but not required.")},
        {QStringLiteral("Provide / Install"),
         QStringLiteral(
             "denotes items that are missing and should be installed, but are not otherwise critical.")},
        {QStringLiteral("Repair / Replace"),
         QStringLiteral(
             "denotes an item that is not functioning as intended and needs to be repaired or replace"
             "d before severe problems are encountered.")},
        {QStringLiteral("Major Concern"),
         QStringLiteral("denotes an item that is considered significantly deficient.  This item need to be "
                        "corrected and is likely to involve significant expense.")},
        {QStringLiteral("Safety Issue"),
         QStringLiteral("denotes a condition that poses a risk of injury or death "
                        "and is in need of immediate attention.")},
        {QStringLiteral("Monitor"),
         QStringLiteral("denotes an item that will eventually need to be replaced or "
                        "repaired but is not immediately in need of attention.")},
        {QStringLiteral("Further Evaluation"),
         QStringLiteral(
             "denotes an item that is suspect but requires further evaluation. Further evaluation "
             "could be from a qualified contractor, a specialist, or simply ask the current homeowner.")},
    };
}

} // namespace tavistra
