/*
 * Pins the fixed state and country lists and the lookups made on them. Texts are matched exactly,
 * blanks and letter case included, so a changed spelling in a list also changes what a lookup
 * finds. Positions are checked as well as contents, so inserting or reordering entries fails here.
 */
#include "store/vocabularies.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

TEST(StateCode, NamesGiveTheirCodesExactly) {
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"Québec", "QC"},
        {"Quebec", "QC"},
        {"Northwest Territories", "NT"},
        {"Newfoundland / Labrador", "NL"},
        {"District of Columbia", "DC"},
        {"Wyoming", "WY"},
        {"--", ""},
        {"Atlantis", ""},
        {"quebec", ""},
        {"Quebec ", ""},
        {"", ""},
    };
    // The names are decoded as UTF-8 because "Québec" holds a character outside ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(stateCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST(Vocabularies, StateListOrderAndEveryNameHasACode) {
    const QStringList& states = stateList();
    ASSERT_EQ(states.size(), 65);
    EXPECT_EQ(states.at(0), "Alberta");
    EXPECT_EQ(states.at(11), "Yukon");
    EXPECT_EQ(states.at(12), "--");
    EXPECT_EQ(states.at(13), "Alabama");
    EXPECT_EQ(states.at(64), "Wyoming");
    for (const QString& name : states)
        EXPECT_EQ(stateCode(name).size(), name == "--" ? 0 : 2) << name.toStdString();
    // Skips the twelve leading entries and the "--" at 12, leaving 65 - 13 = 52 names that must be
    // in sorted order.
    QStringList us = states.mid(13);
    QStringList sorted = us;
    sorted.sort();
    EXPECT_EQ(us, sorted);
}

TEST(Vocabularies, CountryListKeepsPositionsBlanksAndDuplicates) {
    const QStringList& countries = countryList();
    ASSERT_EQ(countries.size(), 250);
    EXPECT_EQ(countries.at(39), "Canada");
    EXPECT_EQ(countries.at(236), "United States");
    EXPECT_EQ(countries.at(3), QString::fromUtf8("Åland"));
    EXPECT_EQ(countries.count("Congo"), 2);
    // Counts the names that end in a blank. Trimming them would break the exact lookups below,
    // where "Italy " is found and "Italy" is not.
    EXPECT_EQ(countries.filter(QRegularExpression(" $")).size(), 35);
    EXPECT_TRUE(countries.contains("Virgin Islands, British "));
    EXPECT_TRUE(countries.contains("Virgin Islands, United States"));
    EXPECT_EQ(countries.last(), "Zimbabwe");
}

TEST(IndexOfText, LastExactMatchOrMinusOne) {
    const QStringList& countries = countryList();
    // "Congo" is in the list twice, and 51 is the later of the two positions.
    EXPECT_EQ(indexOfText(countries, "Congo"), 51);
    EXPECT_EQ(indexOfText(countries, "Italy "), countries.indexOf("Italy "));
    EXPECT_EQ(indexOfText(countries, "Italy"), -1);
    EXPECT_EQ(indexOfText(countries, "canada"), -1);
    EXPECT_EQ(indexOfText({}, "Canada"), -1);
}

} // namespace
} // namespace tavistra
