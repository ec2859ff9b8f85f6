/*
 * Supplies the fixed texts offered by the address forms, report setup and recommendation fields,
 * with a few lookups on them. State and country names sit in constant tables that toList turns
 * into string lists, while the shorter vocabularies are written directly as lists. Callers get a
 * reference to one shared, constant list per vocabulary and can pass it to indexOfText to turn a
 * text into its position. stateCode searches a table of its own, and currentSpelling goes by the
 * pairs declared in the header, so a changed entry may need a matching change there. Comparisons
 * here are by exact text, which makes case, blanks and spelling part of the data.
 */
#include "store/vocabularies.h"

#include <cstring>

namespace tavistra {

namespace {

// The order is the order of stateList(). The "--" at position 12 is an ordinary entry to the code:
// indexOfText finds it like a name, but kStateCodes has no row for it, so its code is empty. A
// name added here needs a row there too, or stateCode returns nothing for it.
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

// One row of the name-to-code table. Two names may share a code, as "Quebec" and "Québec" both
// give "QC", so the table can be read from name to code but not unambiguously the other way.
struct StateCode {
    // UTF-8, since a name may hold accented letters.
    const char* name;
    // Plain ASCII letters, which is why stateCode can read it as Latin-1.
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

// Taking the array by reference lets the compiler deduce N, so a table can grow or shrink without
// a count to maintain. A plain pointer would lose the length and does not match this parameter.
template <std::size_t N> QStringList toList(const char* const (&texts)[N]) {
    QStringList list;
    // The final size is known, so the list allocates its room once instead of growing while it is
    // filled.
    list.reserve(int(N));
    // Order, duplicates and trailing blanks pass through unchanged: "Congo" stands twice in
    // kCountries and so twice in the list. The texts are decoded as UTF-8, without which "Åland"
    // or "Côte d'Ivoire" would come out garbled.
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

const QStringList& stateList() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls. C++ guarantees that the initialization of a local static runs once,
    // even when two threads make the first call together. The other list functions rely on the
    // same rule.
    static const QStringList list = toList(kStates);
    return list;
}

const QStringList& countryList() {
    // Positions in this list are not unique per text: "Congo" is at 50 and 51. Code that stores or
    // compares a position should keep that in mind.
    static const QStringList list = toList(kCountries);
    return list;
}

// Walks the table from the top and returns the code of the first equal name: "Ontario" gives "ON",
// while "ontario" or "Ontario " with a blank gives an empty string.
QString stateCode(const QString& name) {
    for (const auto& entry : kStateCodes)
        if (name == QString::fromUtf8(entry.name))
            return QString::fromLatin1(entry.code);
    // Reached for an empty name, for the "--" separator and for a region outside the table, so
    // callers must expect an empty code.
    return {};
}

// Searches from the end, which matters only for repeated entries: "Congo" in countryList() gives
// 51, not 50. The comparison ignores neither case nor blanks, so "Italy" gives -1 there because
// the entry is "Italy ".
int indexOfText(const QStringList& entries, const QString& text) {
    return int(entries.lastIndexOf(text));
}

// ---- vocabularies ----------------------------------------------------------------------------------------

const QStringList& salutations() {
    static const QStringList list{"Mr.", "Mrs.", "Ms.", "Miss", "Dr."};
    return list;
}

const QStringList& houseSizes() {
    static const QStringList list{"0 - 1000 Sq Ft",    "1000 - 2000 Sq Ft", "2001 - 2500 Sq Ft",
                                  "2501 - 3000 Sq Ft", "3001 - 3500 Sq Ft", "3501 - 4000 Sq Ft",
                                  "4001 - 4500 Sq Ft", "4501 - 5000 Sq Ft", "5001+ Sq Ft"};
    return list;
}

// The bands widen with age: single years up to 10, five years up to 50, then ten years up to 100.
// "Unknown" takes position 0, so for ages 1 to 10 the position equals the age; from 11 on it does
// not, as "11 - 15 Years" is at 11 and "16 - 20 Years" at 12.
const QStringList& houseAges() {
    static const QStringList list{
        "Unknown",       "1 Year",        "2 Years",       "3 Years",        "4 Years",
        "5 Years",       "6 Years",       "7 Years",       "8 Years",        "9 Years",
        "10 Years",      "11 - 15 Years", "16 - 20 Years", "21 - 25 Years",  "26 - 30 Years",
        "31 - 35 Years", "36 - 40 Years", "41 - 45 Years", "46 - 50 Years",  "51 - 60 Years",
        "61 - 70 Years", "71 - 80 Years", "81 - 90 Years", "91 - 100 Years", "Over 100 Years"};
    return list;
}

// Amounts in steps of 25 from 225.00 to 500.00, so position 3 is 225 + 3 * 25 = "300.00". They are
// texts with two decimals and no currency sign; code that calculates with one has to convert it
// first.
const QStringList& feeChoices() {
    static const QStringList list{"225.00", "250.00", "275.00", "300.00", "325.00", "350.00",
                                  "375.00", "400.00", "425.00", "450.00", "475.00", "500.00"};
    return list;
}

const QStringList& paymentMethods() {
    static const QStringList list{"At closing", "Cash", "Cheque", "Credit Card", "Escrow"};
    return list;
}

const QStringList& paymentStatuses() {
    static const QStringList list{"Awaiting closing", "Invoice sent", "Paid", "Collect at inspection"};
    return list;
}

// Rewording an entry leaves values stored under the old text without a match in the list. A pair
// in kRespelledEntries is what lets currentSpelling carry such values over.
const QStringList& recommendations() {
    static const QStringList list{
        "Improve",      "Provide / Install", "Repair / Replace",           "Major Concern",
        "Safety Issue", "Monitor",           "Further Evaluation Required"};
    return list;
}

// "East " ends in a blank, unlike the other compass points, so looking up "East" with indexOfText
// gives -1.
const QStringList& locations() {
    static const QStringList list{"Basement",
                                  "Crawl space",
                                  "First floor",
                                  "Second floor",
                                  "Third floor",
                                  "Attic",
                                  "Master bedroom",
                                  "Living room",
                                  "Dining room",
                                  "Family room",
                                  "Kitchen",
                                  "Bathroom",
                                  "Washroom",
                                  "Ensuite",
                                  "Bedroom",
                                  "Study / Office",
                                  "Garage",
                                  "Laundry area",
                                  "Throughout",
                                  "Various",
                                  "Central",
                                  "Interior of house",
                                  "Exterior of house",
                                  "Front of house",
                                  "Back of house",
                                  "Left side of house",
                                  "Right side of house",
                                  "North",
                                  "South",
                                  "East ",
                                  "West"};
    return list;
}

// The "Discretionary" entry must stay identical to the `current` text of its pair in
// kRespelledEntries. If the two drift apart, currentSpelling turns an old value into a text that
// this list does not contain.
const QStringList& priorities() {
    static const QStringList list{"Immediate",
                                  "Within 3 months",
                                  "Within 6 months",
                                  "Within 1 year",
                                  "Within 2 years",
                                  "Within 3 years",
                                  "Within 5 years",
                                  "Unpredictable (could last a few months or several years)",
                                  "Discretionary (improvements can be made but are not critical)",
                                  "Ongoing (regular maintenance is required)",
                                  "If necessary"};
    return list;
}

// Compares the whole value, so a longer text that merely contains a former spelling comes back
// unchanged.
QString currentSpelling(const QString& stored) {
    for (const RespelledEntry& entry : kRespelledEntries) {
        // Comparing as Latin-1 avoids building a string for each pair, but it holds only while the
        // former spellings are ASCII. An accented one, kept as UTF-8, would not match here. The
        // replacement is decoded as UTF-8 and has no such limit.
        if (stored == QLatin1String(entry.former))
            return QString::fromUtf8(entry.current);
    }
    return stored;
}

// Nothing is allocated: the result is either a constant that lives as long as the program or the
// caller's own pointer. The caller must therefore keep `stored` alive while it uses the result.
const char* currentSpelling(const char* stored) {
    for (const RespelledEntry& entry : kRespelledEntries) {
        // The null test has to come first, because strcmp must not be given a null pointer. A null
        // `stored` matches no pair and is returned as null.
        if (stored && std::strcmp(stored, entry.former) == 0)
            return entry.current;
    }
    return stored;
}

// The first four entries are price bands in rising order; the last two stand for no amount, so a
// position cannot be read as a cost level throughout.
const QStringList& costClasses() {
    static const QStringList list{
        "Less than $100.00", "Between $100.00 and $500.00", "Between $500.00 and $1000.00", "Over $1000.00",
        "Dependent",         "Consult a contractor"};
    return list;
}

} // namespace tavistra
