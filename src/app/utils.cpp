/*
 * Gathers helpers that the rest of the program calls as free functions: fixed choice lists,
 * platform folders, deleting and counting folder content, looking up the program for a file type,
 * and copying a resource. The only state kept is the two choice lists, built on first use and
 * shared from then on. Deleting and counting go through the same folder listing and the same link
 * test, so both see the same entries. The program lookup is a chain from extension to MIME type,
 * desktop entry, Exec value and program, and an empty result at one of its steps ends it with an
 * empty string.
 */
#include "app/utils.h"

#include "support/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <exception>

namespace tavistra {

namespace {

// These names must match those in kStateCodes letter for letter, since stateCode compares the
// whole text: a name changed here alone would lose its code. The "--" at index 12 has no row
// there, so its code is empty.
const char* const kStates[] = {
    "Alberta",
    "British Columbia",
    "Manitoba",
    "New Brunswick",
    "Newfoundland / Labrador",
    "Nova Scotia",
    "Nunavut",
    "Ontario",
    "Prince Edward Island",
    "Quebec",
    "Saskatchewan",
    "Yukon",
    "--",
    "Alabama",
    "Alaska",
    "Arizona",
    "Arkansas",
    "California",
    "Colorado",
    "Connecticut",
    "Delaware",
    "District of Columbia",
    "Florida",
    "Georgia",
    "Hawaii",
    "Idaho",
    "Illinois",
    "Indiana",
    "Iowa",
    "Kansas",
    "Kentucky",
    "Louisiana",
    "Maine",
    "Maryland",
    "Massachusetts",
    "Michigan",
    "Minnesota",
    "Mississippi",
    "Missouri",
    "Montana",
    "Nebraska",
    "Nevada",
    "New Hampshire",
    "New Jersey",
    "New Mexico",
    "New York",
    "North Carolina",
    "North Dakota",
    "Ohio",
    "Oklahoma",
    "Oregon",
    "Pennsylvania",
    "Puerto Rico",
    "Rhode Island",
    "South Carolina",
    "South Dakota",
    "Tennessee",
    "Texas",
    "Utah",
    "Vermont",
    "Virginia",
    "Washington",
    "West Virginia",
    "Wisconsin",
    "Wyoming",
};

// Both pointers refer to string literals, so a row owns nothing. The name is UTF-8, as "Québec"
// needs, while the codes are plain ASCII.
struct StateCode {
    const char* name;
    const char* code;
};

// Names the list does not offer (Northwest Territories, Québec) still have their codes, for values
// typed or stored elsewhere.
const StateCode kStateCodes[] = {
    {"Alberta", "AB"},
    {"British Columbia", "BC"},
    {"Manitoba", "MB"},
    {"New Brunswick", "NB"},
    {"Newfoundland / Labrador", "NL"},
    {"Northwest Territories", "NT"},
    {"Nova Scotia", "NS"},
    {"Nunavut", "NU"},
    {"Ontario", "ON"},
    {"Prince Edward Island", "PE"},
    {"Quebec", "QC"},
    {"Québec", "QC"},
    {"Saskatchewan", "SK"},
    {"Yukon", "YT"},
    {"Alabama", "AL"},
    {"Alaska", "AK"},
    {"Arizona", "AZ"},
    {"Arkansas", "AR"},
    {"California", "CA"},
    {"Colorado", "CO"},
    {"Connecticut", "CT"},
    {"Delaware", "DE"},
    {"District of Columbia", "DC"},
    {"Florida", "FL"},
    {"Georgia", "GA"},
    {"Hawaii", "HI"},
    {"Idaho", "ID"},
    {"Illinois", "IL"},
    {"Indiana", "IN"},
    {"Iowa", "IA"},
    {"Kansas", "KS"},
    {"Kentucky", "KY"},
    {"Louisiana", "LA"},
    {"Maine", "ME"},
    {"Maryland", "MD"},
    {"Massachusetts", "MA"},
    {"Michigan", "MI"},
    {"Minnesota", "MN"},
    {"Mississippi", "MS"},
    {"Missouri", "MO"},
    {"Montana", "MT"},
    {"Nebraska", "NE"},
    {"Nevada", "NV"},
    {"New Hampshire", "NH"},
    {"New Jersey", "NJ"},
    {"New Mexico", "NM"},
    {"New York", "NY"},
    {"North Carolina", "NC"},
    {"North Dakota", "ND"},
    {"Ohio", "OH"},
    {"Oklahoma", "OK"},
    {"Oregon", "OR"},
    {"Pennsylvania", "PA"},
    {"Puerto Rico", "PR"},
    {"Rhode Island", "RI"},
    {"South Carolina", "SC"},
    {"South Dakota", "SD"},
    {"Tennessee", "TN"},
    {"Texas", "TX"},
    {"Utah", "UT"},
    {"Vermont", "VT"},
    {"Virginia", "VA"},
    {"Washington", "WA"},
    {"West Virginia", "WV"},
    {"Wisconsin", "WI"},
    {"Wyoming", "WY"},
};

// The trailing blanks belong to the entries.
const char* const kCountries[] = {
    "Abkhazia",
    "Afghanistan",
    "Akrotiri and Dhekelia ",
    "Åland",
    "Albania",
    "Algeria",
    "American Samoa",
    "Andorra",
    "Angola",
    "Anguilla",
    "Antigua and Barbuda ",
    "Argentina",
    "Armenia",
    "Aruba ",
    "Ascension Island",
    "Australia",
    "Austria",
    "Azerbaijan",
    "Bahamas",
    "Bahrain",
    "Bangladesh",
    "Barbados ",
    "Belarus",
    "Belgium",
    "Belize ",
    "Benin",
    "Bermuda",
    "Bhutan ",
    "Bolivia",
    "Bosnia and Herzegovina",
    "Botswana",
    "Brazil",
    "Brunei",
    "Bulgaria",
    "Burkina Faso ",
    "Burma",
    "Burundi",
    "Cambodia",
    "Cameroon",
    "Canada",
    "Cape Verde",
    "Cayman Islands",
    "Central African Republic",
    "Chad",
    "Chile",
    "China",
    "Christmas Island",
    "Cocos (Keeling) Islands",
    "Colombia",
    "Comoros",
    "Congo",
    "Congo",
    "Cook Islands",
    "Costa Rica",
    "Côte d'Ivoire",
    "Croatia",
    "Cuba",
    "Cyprus",
    "Czech Republic",
    "Denmark",
    "Dhekelia",
    "Djibouti",
    "Dominica",
    "Dominican Republic ",
    "East Timor",
    "Ecuador",
    "Egypt",
    "El Salvador",
    "Equatorial Guinea",
    "Eritrea",
    "Estonia",
    "Ethiopia",
    "Falkland Islands",
    "Faroe Islands",
    "Fiji",
    "Finland",
    "France",
    "French Polynesia",
    "Gabon",
    "Gambia",
    "Georgia",
    "Germany",
    "Ghana",
    "Gibraltar",
    "Greece",
    "Greenland",
    "Grenada ",
    "Guam",
    "Guatemala",
    "Guernsey",
    "Guinea",
    "Guinea-Bissau",
    "Guyana",
    "Haiti",
    "Honduras",
    "Hong Kong",
    "Hungary",
    "Iceland",
    "India",
    "Indonesia",
    "Iran",
    "Iraq",
    "Ireland",
    "Isle of Man",
    "Israel",
    "Italy ",
    "Ivory Coast",
    "Jamaica ",
    "Japan ",
    "Jersey",
    "Jordan",
    "Kazakhstan",
    "Kenya",
    "Kiribati",
    "Korea, North",
    "Korea, South",
    "Kosovo",
    "Kuwait",
    "Kyrgyzstan",
    "Laos",
    "Latvia",
    "Lebanon",
    "Lesotho",
    "Liberia",
    "Libya",
    "Liechtenstein",
    "Lithuania",
    "Luxembourg",
    "Macao",
    "Macedonia",
    "Madagascar",
    "Malawi",
    "Malaysia ",
    "Maldives",
    "Mali",
    "Malta",
    "Marshall Islands",
    "Mauritania",
    "Mauritius",
    "Mayotte",
    "Mexico",
    "Micronesia",
    "Moldova",
    "Monaco",
    "Mongolia ",
    "Montenegro",
    "Montserrat",
    "Morocco",
    "Mozambique",
    "Myanmar",
    "Nagorno-Karabakh",
    "Namibia",
    "Nauru",
    "Nepal",
    "Netherlands",
    "Netherlands Antilles",
    "New Caledonia ",
    "New Zealand ",
    "Nicaragua",
    "Niger",
    "Nigeria",
    "Niue",
    "Norfolk Island ",
    "Northern Cyprus",
    "Northern Mariana Islands ",
    "Norway",
    "Oman",
    "Pakistan",
    "Palau",
    "Palestine",
    "Panama",
    "Papua New Guinea",
    "Paraguay",
    "Peru",
    "Philippines",
    "Pitcairn Islands ",
    "Poland",
    "Portugal",
    "Pridnestrovie",
    "Puerto Rico",
    "Qatar",
    "Romania ",
    "Russia",
    "Rwanda",
    "Saint Barthélemy",
    "Saint Helena",
    "Saint Kitts and Nevis",
    "Saint Lucia ",
    "Saint Martin",
    "Saint Pierre and Miquelon",
    "Saint Vincent and the Grenadines ",
    "Samoa",
    "San Marino",
    "São Tomé and Príncipe",
    "Saudi Arabia",
    "Senegal",
    "Serbia",
    "Seychelles",
    "Sierra Leone",
    "Singapore",
    "Slovakia",
    "Slovenia",
    "Solomon Islands ",
    "Somalia",
    "Somaliland",
    "South Africa ",
    "South Ossetia",
    "Spain ",
    "Sri Lanka",
    "Sudan",
    "Suriname",
    "Svalbard",
    "Swaziland",
    "Sweden",
    "Switzerland",
    "Syria",
    "Taiwan",
    "Tajikistan",
    "Tanzania",
    "Thailand",
    "Timor-Leste",
    "Togo",
    "Tokelau",
    "Tonga ",
    "Transnistria",
    "Trinidad and Tobago ",
    "Tristan da Cunha",
    "Tunisia",
    "Turkey",
    "Turkmenistan ",
    "Turks and Caicos Islands",
    "Tuvalu ",
    "Uganda",
    "Ukraine ",
    "United Arab Emirates ",
    "United Kingdom",
    "United States",
    "Uruguay",
    "Uzbekistan ",
    "Vanuatu",
    "Vatican City",
    "Venezuela",
    "Vietnam ",
    "Virgin Islands, British ",
    "Virgin Islands, United States",
    "Wallis and Futuna ",
    "Western Sahara",
    "Yemen",
    "Zambia",
    "Zimbabwe",
};

// Taking the array by reference lets the compiler deduce N, so the reserved size follows the table
// when entries are added or dropped.
template <std::size_t N> QStringList toList(const char* const (&texts)[N]) {
    QStringList list;
    list.reserve(int(N));
    // The literals are decoded as UTF-8 because some hold letters outside ASCII, such as "Åland"
    // and "São Tomé and Príncipe".
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Every entry of a folder, hidden ones included, without "." and "..".
QFileInfoList folderEntries(const QString& folder) {
    // The System flag brings in broken links, pipes and sockets, which would otherwise be missed
    // and keep a folder from becoming empty. The result is a snapshot, so a caller may delete
    // entries while walking it. An empty path would list the working folder, which is why both
    // callers turn it away first.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Unsorted);
}

// A real folder, not a link to one: descending through links could leave the tree or loop forever.
bool isRealFolder(const QFileInfo& entry) {
    // isDir follows links and is true for a link to a folder, so the second test is what tells the
    // two apart.
    return entry.isDir() && !entry.isSymLink();
}

// Reads "Exec" from the [Desktop Entry] group; localized and other groups' keys are ignored.
QString rawExecValue(QTextStream& in) {
    // Keys before the first group header belong to no group and are skipped, hence the start with
    // false.
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // A later header such as "[Desktop Action new]" turns the flag off again, so that
            // group's own Exec is not taken for the main one.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        // The line is split at its first equals sign, so the value may hold more of them:
        // "Exec=env A=1 prog" gives "env A=1 prog". A line without the sign (-1) or with nothing
        // before it (0) is no key. The key is trimmed before the comparison, so "Exec = prog"
        // matches too, but "Exec[fr]" does not.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed() == QLatin1String("Exec"))
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// The escapes of desktop entry string values: \s \n \t \r \\.
QString unescapeEntryValue(const QString& value) {
    QString result;
    // The result cannot outgrow the input, as an escape turns two characters into one.
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that ends the text has no partner and is kept as it is. This test also keeps
        // the read of the next character within the string.
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        // Advancing here consumes both characters of the pair, so an escaped backslash followed by
        // "n" yields a backslash and an "n", not a line break. Replacing the escapes one kind at a
        // time would get this wrong.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += u' ';
            break;
        case 'n':
            result += u'\n';
            break;
        case 't':
            result += u'\t';
            break;
        case 'r':
            result += u'\r';
            break;
        // Covers the escaped backslash and also unknown pairs, which lose their backslash and keep
        // the second character.
        default:
            result += next;
            break;
        }
    }
    return result;
}

// Asks xdg-mime for the file name of the default application's desktop entry and blocks the caller
// while it runs, for ten seconds at most.
QString defaultDesktopEntry(const QString& mimeType) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // waitForFinished is also false when the tool could not be started, so a system without
    // xdg-mime looks the same as one without a default application.
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    // The tool ends its answer with a line break, which has to go before the name can be used to
    // locate a file.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may hold on to
// the reference.
const QStringList& stateList() {
    static const QStringList list = toList(kStates);
    return list;
}

// Shares one list between callers in the same way as stateList; two of its entries are the same
// text, "Congo", and text alone cannot tell them apart.
const QStringList& countryList() {
    static const QStringList list = toList(kCountries);
    return list;
}

// Walks the table and returns at the first match. Both "Quebec" and "Québec" lead to "QC"; "--"
// and unknown names fall through to the empty result.
QString stateCode(const QString& name) {
    for (const auto& entry : kStateCodes)
        if (name == QString::fromUtf8(entry.name))
            return QString::fromLatin1(entry.code);
    return {};
}

// Searching from the end matters only for repeated entries: "Congo" gives the position of the
// second one. Trailing blanks count, so "Aruba" is not found in the country list while "Aruba "
// is.
int indexOfText(const QStringList& entries, const QString& text) {
    return int(entries.lastIndexOf(text));
}

// Only works out a path; no folder is created here. AppData is the data folder common to the
// user's programs, without a sub-folder for this one.
QString specialFolder(SpecialFolder folder) {
    QString path;
    switch (folder) {
    case SpecialFolder::AppData:
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case SpecialFolder::Documents:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case SpecialFolder::Pictures:
        path = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        break;
    case SpecialFolder::DiscStagingArea: {
        // The system offers no staging area for discs, so the program keeps one of its own.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Without this test an unknown data folder would produce a path starting at the root of
        // the file system instead of an empty one.
        if (!data.isEmpty())
            path = data + QStringLiteral("/Orlenwick/Tavistra/Burn");
        break;
    }
    }
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

SystemVersion systemVersion() {
    // The name is joined on outside arg, so a percent sign in it is left alone. Passing the four
    // values in one arg call also keeps text inside one value from being taken for a placeholder.
    const QString name = QSysInfo::prettyProductName();
    return {name, name + QStringLiteral("  Version %1 (%2 %3, %4)")
                             .arg(QSysInfo::productVersion(), QSysInfo::kernelType(),
                                  QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture())};
}

bool deleteFolderToTrash(Desktop& desktop, const QString& folder) {
    // Plain files and missing paths are turned away here, so the desktop is asked only about
    // something that exists and is a folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Callers get a plain false instead of an exception; the reason for the failure is dropped.
    // Exceptions not derived from std::exception still pass through.
    try {
        return desktop.moveToTrash(QDir::cleanPath(folder));
    } catch (const std::exception&) {
        return false;
    }
}

bool emptyFolder(const QString& folder, bool recursive) {
    // An empty path would name the working folder; there is nothing sensible to empty.
    if (folder.isEmpty())
        return true;
    for (const QFileInfo& entry : folderEntries(folder)) {
        // Files and links, including links to folders, go down this branch in both modes. The
        // result of the removal is ignored so that one stubborn entry does not stop the rest.
        if (!isRealFolder(entry)) {
            QFile::remove(entry.filePath());
        } else if (recursive) {
            // The content must go first because rmdir removes only empty folders. If something
            // inside could not be deleted, rmdir fails as well, the sub-folder stays and the loop
            // moves on.
            emptyFolder(entry.filePath(), true);
            QDir().rmdir(entry.filePath());
        }
    }
    // The result is true even when entries stayed behind, so a caller that depends on an empty
    // folder has to look for itself.
    return true;
}

qint64 countEntries(const QString& folder, bool recursive) {
    // The 2 is added for every folder visited, not once per call from outside. Three files and a
    // sub-folder holding two files give 2 + 4 = 6 without recursion, and 6 + (2 + 2) = 10 with it.
    qint64 count = 2;
    if (folder.isEmpty())
        return count;
    for (const QFileInfo& entry : folderEntries(folder)) {
        ++count;
        // A link to a folder counts as one entry and is not entered, matching how emptyFolder
        // treats it.
        if (recursive && isRealFolder(entry))
            count += countEntries(entry.filePath(), true);
    }
    return count;
}

QString commandProgram(const QString& command) {
    if (!command.startsWith(u'"'))
        return command;
    // The text starts at position 1, so its length is the closing position less one: in "ab" with
    // its quotes, closing is 3 and two characters are taken. When the second quote is missing,
    // everything after the first one is returned.
    const qsizetype closing = command.indexOf(u'"', 1);
    return closing < 0 ? command.mid(1) : command.mid(1, closing - 1);
}

QString desktopEntryCommand(const QString& desktopFile) {
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    // Escapes are resolved only after the raw value was trimmed, so a blank written as \s at
    // either end survives. A file that cannot be opened and one without the key both give an empty
    // result.
    return unescapeEntryValue(rawExecValue(in));
}

QString openCommand(const QString& extension) {
    // Matching goes by name alone, so no such file has to exist. The extension must bring its dot:
    // ".rtf" makes "file.rtf", whereas "rtf" would make "filertf" and match no extension.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension);
    // For an unknown extension the database returns its default type, application/octet-stream,
    // which is valid but says nothing about the file.
    if (!type.isValid() || type.isDefault())
        return {};
    const QString entry = defaultDesktopEntry(type.name());
    if (entry.isEmpty())
        return {};
    const QString entryFile = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (entryFile.isEmpty())
        return {};
    // Only a quoted program is cut out of the command line; an unquoted Exec value comes back
    // whole, with its arguments and field codes such as %U.
    return commandProgram(desktopEntryCommand(entryFile));
}

bool resourceToStream(const QString& resourcePath, QIODevice* stream) {
    if (!stream)
        return false;
    QFile resource(resourcePath);
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    // The resource is read into memory completely before writing, so an unreadable or empty one
    // leaves the stream untouched.
    const QByteArray bytes = resource.readAll();
    if (bytes.isEmpty())
        return false;
    // A short write counts as failure, though the bytes already written stay in the stream.
    // Writing starts at the stream's current position, and the stream is left open for the caller.
    return stream->write(bytes) == bytes.size();
}

} // namespace tavistra
