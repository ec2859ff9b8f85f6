#include "store/companytexts.h"

#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// The texts as version 1.0 shipped them, placeholders and misspellings included.
const QString kFormerFooter =
    QStringLiteral("\u00A9 2008 Copyright <INSERT COMPANY NAME HERE>, All Rights Reserved");
const QString kFormerFirstPageFooter = QStringLiteral(
    "This report has been produced for the exclusive use of the client(s) listed in the report title. In "
    "accordance with ur signed contract and subject to the terms and conditions agreed upon therein. Use "
    "of this report by any third party is prohibited. This report is the property of <INSERT COMPANY NAME "
    "HERE>. All printed content is based on the sole observations of the inspector.");

TzvConfig named(const QString& company) {
    TzvConfig preferences = TzvConfig::master();
    preferences.setText(Pref::CompanyName, company);
    return preferences;
}

} // namespace

TEST(CompanyTexts, BuiltInTextsNameTheCompanyTheAmountAndTheYear) {
    const TzvConfig preferences = named(QStringLiteral(" Ode Inspections "));
    const CompanyTexts texts(preferences, 2027);
    EXPECT_TRUE(texts.hasCompanyName());
    EXPECT_EQ(texts.text(Pref::AllPagesFooter), "\u00A9 2027 Copyright Ode Inspections, All Rights Reserved");
    EXPECT_TRUE(
        texts.text(Pref::FirstPageFooter).contains("This report is the property of Ode Inspections. All"));
    EXPECT_TRUE(texts.text(Pref::TopSectionSummary).contains("(greater than $1,000) in the near future"));
    EXPECT_TRUE(texts.text(Pref::RecommendedReading).contains("only. Ode Inspections does not"));
    for (const Pref key : {Pref::AllPagesFooter, Pref::FirstPageFooter, Pref::TopSectionSummary,
                           Pref::RecommendedReading, Pref::GeneralPageHeader}) {
        EXPECT_FALSE(texts.text(key).contains(u'%')) << texts.text(key).toStdString();
        EXPECT_FALSE(texts.text(key).contains(u'<')) << texts.text(key).toStdString();
    }
}

TEST(CompanyTexts, OlderStoredTextsAreFilledTheSameWay) {
    TzvConfig preferences = named(QStringLiteral("Ode"));
    preferences.setText(Pref::SummaryAmount, QStringLiteral("2,500"));
    struct Case {
        Pref key;
        QString stored;
        QString printed;
    };
    const Case cases[] = {
        // Left as shipped: today's text, this year.
        {Pref::AllPagesFooter, kFormerFooter, "\u00A9 2031 Copyright Ode, All Rights Reserved"},
        {Pref::FirstPageFooter, kFormerFirstPageFooter,
         CompanyTexts(named("Ode"), 2031).text(Pref::FirstPageFooter)},
        // Edited: the edit stays, its placeholders are filled.
        {Pref::AllPagesFooter, "(c) 2015 <INSERT COMPANY NAME HERE>", "(c) 2015 Ode"},
        {Pref::TopSectionSummary, "Above $<INSERT VALUE HERE>:", "Above $2,500:"},
        {Pref::RecommendedReading, "Read these.", "Read these."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        preferences.setText(c.key, c.stored);
        EXPECT_EQ(CompanyTexts(preferences, 2031).text(c.key), c.printed);
    }
    EXPECT_TRUE(
        CompanyTexts(named("Ode"), 2031).text(Pref::FirstPageFooter).contains("your signed contract"));
}

TEST(CompanyTexts, WithoutACompanyNameNoPlaceholderIsPrinted) {
    TzvConfig preferences = named(QStringLiteral("  "));
    preferences.setText(Pref::AllPagesFooter, kFormerFooter);
    const CompanyTexts texts(preferences, 2026);
    EXPECT_FALSE(texts.hasCompanyName());
    EXPECT_EQ(texts.text(Pref::AllPagesFooter),
              "\u00A9 2026 Copyright the inspection company, All Rights Reserved");
}

TEST(CompanyTexts, CityLineHasItsSeparatorOnlyBetweenTwoParts) {
    const struct {
        const char* city;
        const char* province;
        const char* line;
    } cases[] = {{"", "Ontario", "Ontario"},
                 {"Ottawa", "", "Ottawa"},
                 {"Ottawa", "Ontario", "Ottawa, Ontario"},
                 {" ", " ", ""}};
    for (const auto& c : cases) {
        TzvConfig preferences = named("Ode");
        preferences.setText(Pref::City, c.city);
        preferences.setText(Pref::Province, c.province);
        EXPECT_EQ(CompanyTexts(preferences, 2026).cityLine(), c.line) << c.city << "|" << c.province;
    }
}
