/*
 * Turns raw values of the general document into the text a report prints. Addresses are built in
 * two passes: addressLines() forms three lines from the XML parts, and AddressLines::joined()
 * strings those together, both through appendPart(). Client names work alike, with clientsLine()
 * combining the results of clientNameLine(). The remaining functions each convert a single value
 * or list, and several supply a fixed default. Nothing here changes the document.
 */
#include "store/generalvalues.h"

#include "store/newreport.h"
#include "store/preferences.h"
#include "support/datetext.h"

#include <QLocale>
#include <QTime>
#include <array>

namespace tavistra {

namespace {

// Appends `part` when it has text, after `separator` when the line already has text: a separator
// stands only between two parts.
void appendPart(QString& line, const QString& part, const QString& separator) {
    if (part.isEmpty())
        return;
    if (!line.isEmpty())
        line += separator;
    line += part;
}

// `name` must equal the entry's name attribute exactly, while `label` is only printed, so a label
// can be reworded without affecting the lookup.
struct PersonLabel {
    const char* name;
    const char* label;
};

constexpr std::array<PersonLabel, 10> kPeopleLabels = {{
    {"Home Owner", "Homeowner :"},
    {"Owners Spouse", "Homeowner's Spouse :"},
    {"Owners Children", "Homeowner's Kids :"},
    {"Seller Agent", "Seller's Agent :"},
    {"Buyer Agent", "Buyer's Agent :"},
    {"Purchaser", "Purchaser :"},
    {"Purchaser Spouse", "Purchaser's Spouse :"},
    {"Purchaser Children", "Purchaser's Kids :"},
    {"Neighbour / Friends", "Neighbours / Friends :"},
    {"Nobody", "Nobody :"},
}};

// The People_Present entry with that name; null when there is none.
XmlElement personEntry(const XmlElement& people, const QString& name) {
    // With duplicate names the first entry wins.
    for (const XmlElement& entry : namedChildren(people)) {
        if (entry.attribute(QStringLiteral("name")) == name)
            return entry;
    }
    return {};
}

} // namespace

QString AddressLines::joined() const {
    QString joined = line1;
    appendPart(joined, line2, QStringLiteral(", "));
    appendPart(joined, line3, QStringLiteral("  "));
    return joined;
}

AddressLines addressLines(const XmlElement& address) {
    const auto value = [&](const char* tag) { return address.childValue(QString::fromLatin1(tag)); };
    AddressLines lines;
    // The first part of a line needs no separator. When it is missing the second stands alone, so
    // State "OH" without a City gives "OH", not ", OH".
    appendPart(lines.line1, value("Addr1"), {});
    appendPart(lines.line1, value("Addr2"), QStringLiteral(", "));
    appendPart(lines.line2, value("City"), {});
    appendPart(lines.line2, value("State"), QStringLiteral(", "));
    appendPart(lines.line3, value("Zip"), {});
    appendPart(lines.line3, value("Country"), QStringLiteral("    "));
    return lines;
}

QString clientNameLine(const XmlElement& client, int number) {
    const QString salutation = client.childValue(QStringLiteral("Salutation"));
    const QString first = client.childValue(QStringLiteral("Firstname"));
    const QString last = client.childValue(QStringLiteral("Lastname"));
    QString line;
    if (!first.isNull())
        line += first + QLatin1Char(' ');
    if (!last.isNull())
        line += last;
    if (salutation.isNull())
        return line;
    // With only a salutation, client 1 yields "Mr. " but client 2 yields an empty line, which
    // makes clientsLine() leave out the " and ".
    if (number == 1 || !line.isEmpty())
        line.prepend(salutation + QLatin1Char(' '));
    return line;
}

QString clientsLine(const GeneralInfo& general) {
    QString line = clientNameLine(general.client(1), 1);
    const QString second = clientNameLine(general.client(2), 2);
    if (!second.isEmpty())
        line += QStringLiteral(" and ") + second;
    return line;
}

QString reportTimeText(const QString& stored) {
    // Only a null text counts as no time; an empty but non-null one goes to readUserTime() like
    // other input.
    const std::optional<QTime> time =
        stored.isNull() ? std::optional<QTime>(QTime(8, 0)) : readUserTime(stored);
    return time ? QLocale().toString(*time, QLocale::ShortFormat) : stored;
}

QString temperatureText(const QString& stored) {
    return stored.isNull() ? QStringLiteral("25") : stored;
}

QStringList peoplePresentLabels(const GeneralInfo& general) {
    const XmlElement people = general.peoplePresent();
    QStringList labels;
    for (const PersonLabel& person : kPeopleLabels) {
        // The comparison is exact, so "yes" does not count.
        if (personEntry(people, QString::fromLatin1(person.name)).value() == QLatin1String("Yes"))
            labels << QString::fromLatin1(person.label);
    }
    return labels;
}

QString ratingPicture(const QString& rating) {
    return rating.isEmpty() ? QStringLiteral("sr5.jpg")
                            : QStringLiteral("sr") + rating + QStringLiteral(".bmp");
}

QString ratingExplanation(const TzvConfig& preferences) {
    // The list must be longer than the position, since positions start at 0; a shorter list gives
    // a null string instead of a bad access.
    return preferences.count() > TzvConfig::OverallRatingPosition
               ? preferences.item(TzvConfig::OverallRatingPosition).text()
               : QString();
}

} // namespace tavistra
