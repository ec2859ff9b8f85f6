/*
 * Checks the values worked out from a report's general information: the map link, booking total,
 * rating, element presence and fixed choice lists. The first three tests need no session and work
 * on literals, small XML texts parsed in place or the lists themselves. The last one uses the
 * session fixture: it completes a booked report, sends changed fields through finishSetup and
 * applyModifiedBooking, then looks for the result in the index, in general.xml and in the reports
 * file.
 */
#include "../store/sessionfixture.h"
#include "editor/generalinfo.h"
#include "editor/inspectionsetup.h"
#include "store/xmldocument.h"

#include <gtest/gtest.h>

namespace tavistra {
namespace {

// The query is the encoded text expected after the question mark, so an empty one still expects
// the link to end in a bare "?".
struct AddressCase {
    const char* what;
    const char* xml;
    const char* query;
};

TEST(MapQuery, EncodesEveryValueAndNamesTheStateByItsCode) {
    // Blanks become + in the case that names a country and %20 in the cases that do not. An empty
    // or absent element adds no parameter: with only street and zip filled, zipcode follows
    // address directly.
    const AddressCase cases[] = {
        {"full Canadian address",
         "<Address><Addr1>12 Elm St</Addr1><City>Halifax</City><State>Nova Scotia</State><Zip>B3H 1A1</Zip>"
         "<Country>Canada </Country></Address>",
         "address=12+Elm+St&city=Halifax&state=NS&zipcode=B3H+1A1"},
        {"no country: blanks stay blanks, encoded",
         "<Address><Addr1>12 Elm St</Addr1><Zip>B3H 1A1</Zip><Country/></Address>",
         "address=12%20Elm%20St&zipcode=B3H%201A1"},
        {"values cannot break the query",
         "<Address><Addr1>1 A&amp;B Rd #2</Addr1><City>x=y+z</City></Address>",
         "address=1%20A%26B%20Rd%20%232&city=x%3Dy%2Bz"},
        {"a state not in the table gives an empty code", "<Address><State>Atlantis</State></Address>",
         "&state="},
        {"nothing present", "<Address><Addr1/><City/></Address>", ""},
    };
    const QUrl base(QStringLiteral("https://maps.example.org/maps"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument doc;
        doc.loadFromData(QByteArray("<?xml version=\"1.0\"?>") + c.xml);
        const QUrl url = mapQuery(base, doc.documentElement());
        EXPECT_EQ(url.toEncoded(), QByteArray("https://maps.example.org/maps?") + c.query);
    }
}

TEST(GeneralValues, TotalRatingAndPresence) {
    EXPECT_EQ(bookingTotal("275.00", "13.75"), "288.75");
    EXPECT_EQ(bookingTotal("$275.00", "13.75"), "288.75");
    EXPECT_EQ(bookingTotal("", ""), "0.00");

    XmlDocument doc;
    doc.loadFromData("<Summary><A>7</A><B/><C>11</C><D>x</D><E>10</E><F> 3</F></Summary>");
    const XmlElement root = doc.documentElement();
    // Zero means no usable rating: 11 is out of range, x is no number and the blank before 3
    // spoils it, so all three read like an empty or missing element.
    EXPECT_EQ(overallRating(root.findChild("A")), 7);
    EXPECT_EQ(overallRating(root.findChild("B")), 0);
    EXPECT_EQ(overallRating(root.findChild("C")), 0);
    EXPECT_EQ(overallRating(root.findChild("D")), 0);
    EXPECT_EQ(overallRating(root.findChild("E")), 10);
    EXPECT_EQ(overallRating(root.findChild("F")), 0);
    EXPECT_EQ(overallRating(root.findChild("Missing")), 0);
    EXPECT_TRUE(isPresent(root.findChild("A")));
    EXPECT_FALSE(isPresent(root.findChild("B")));
    EXPECT_FALSE(isPresent(root.findChild("Missing")));
}

TEST(SiteLists, HoldTheirEntries) {
    EXPECT_EQ(humidityChoices().size(), 21);
    EXPECT_EQ(humidityChoices().first(), "0%");
    EXPECT_EQ(humidityChoices().last(), "100%");
    EXPECT_EQ(houseStyles().count("--"), 2);
    EXPECT_EQ(lastRainSnowChoices().size(), 16);
}

using ModifyTest = test::SessionFixture;

TEST_F(ModifyTest, ModifyingACompletedReportReopensItAndKeepsPhotoAndRating) {
    const QString reportNo = book();
    session->markReportCompleted();
    GeneralInfo general(documents.general());
    general.siteInformation().setChildValue("Photo", "myhouse.bmp");
    general.overallRating().setValue("9");
    // Without this check, the later test for a reopened report would also pass on one that was
    // never completed.
    ASSERT_TRUE(index.find(reportNo)->Completed);

    // The four texts are the house size, year built, payment method and payment status, in that
    // order.
    SetupFields fields = storedFields(index, reportNo, {"2001 - 2500 Sq Ft", "Unknown", "Cash", "Paid"});
    fields.siteCity = "Belleville";
    const auto finished = finishSetup(prompter, fields);
    ASSERT_TRUE(finished);
    applyModifiedBooking(*session, index, folders, *finished, false);

    EXPECT_FALSE(index.find(reportNo)->Completed);
    EXPECT_EQ(index.find(reportNo)->InspectionCity, "Belleville");
    XmlDocument saved;
    saved.load(reportFile(reportNo, "general.xml"));
    const GeneralInfo savedGeneral(saved);
    EXPECT_EQ(saved.documentElement().childValue("Completed"), "No");
    EXPECT_EQ(savedGeneral.site("Photo"), "myhouse.bmp");
    EXPECT_EQ(savedGeneral.overallRating().value(), "9");
    EXPECT_EQ(savedGeneral.siteAddress().childValue("City"), "Belleville");
    EXPECT_EQ(savedGeneral.site("Celcius"), "No");
    EXPECT_EQ(savedGeneral.site("HouseSize"), "2001 - 2500 Sq Ft");

    TInspections reread;
    reread.loadFromFile(folders.reportsFile());
    EXPECT_FALSE(reread.find(reportNo)->Completed) << "reports.dat is saved";
}

} // namespace
} // namespace tavistra
