/*
 * Checks the logic behind the setup dialog without widgets. newReportFields or storedFields
 * produces a set of fields, finishSetup checks them and turns them into a trimmed record, and
 * storeEditedRecord puts that record back into the index by its report number. The fee functions
 * are tested apart from this path, as pure texts in and texts out, with the locale passed in so
 * that the machine's own settings do not matter. Key filters, short dates and the contact lists
 * have their own tests.
 */
#include "editor/inspectionsetup.h"
#include "fakes.h"
#include "store/contacts.h"
#include "store/newreport.h"
#include "store/preferences.h"
#include "support/error.h"
#include "support/naturalcompare.h"

#include <gtest/gtest.h>

namespace tavistra {

// Found by the test framework through the type's namespace, so that a failed case prints its fields.
void PrintTo(const FeeDisplay& d, std::ostream* os) {
    *os << "{" << d.fee.toStdString() << ", " << d.taxes.toStdString() << ", " << d.rateLabel.toStdString()
        << ", " << d.total.toStdString() << "}";
}

namespace {

// Two locales are used because the separators swap roles: "1.250,00" is twelve hundred and fifty
// in the German one.
const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

// The shown value is already computed when the table is built; the loop only compares it with the
// expected one.
struct FeeCase {
    const char* what;
    FeeDisplay shown;
    FeeDisplay expected;
};

// The texts are fee, taxes, rate label and total, in that order. A new report rewrites the fee, so
// " 1,250.00 $ " becomes 1250.00 with 62.50 in taxes and 1312.50 in total. feeChanged leaves the
// typed text alone, so "1,000" stays as it is while its total reads 1050.00.
TEST(FeeComputation, ShowsWhatEachChangeComputes) {
    // Where the taxes are given, the rate is derived from them: 20 / 275 is shown as 7.27%. The
    // cases without a usable fee differ. taxesChanged with an empty fee gives a total of 0.00
    // despite taxes of 20, while storedFees counts the unreadable "n/a" as zero and totals the
    // taxes alone, 13.75.
    const FeeCase cases[] = {
        {"new report: fee 275, rate 5", newReportFees("275", "5", us), {"275.00", "13.75", "5%", "288.75"}},
        {"new report: the shipped fee with its currency sign",
         newReportFees("$275.00", "5", us),
         {"275.00", "13.75", "5%", "288.75"}},
        {"new report: sign after, thousands separator and blanks",
         newReportFees(" 1,250.00 $ ", "5", us),
         {"1250.00", "62.50", "5%", "1312.50"}},
        {"new report: rate not a number",
         newReportFees("300", "five", us),
         {"300.00", "0.00", "five%", "300.00"}},
        {"new report: fractional rate",
         newReportFees("200", "13.5", us),
         {"200.00", "27.00", "13.5%", "227.00"}},
        {"fee typed: follows the preference rate",
         feeChanged("300.00", "5", us),
         {"300.00", "15.00", "5%", "315.00"}},
        {"fee emptied", feeChanged("", "5", us), {"", "0.00", "0%", "0.00"}},
        {"fee not a number", feeChanged("abc", "5", us), {"abc", "0.00", "0%", "0.00"}},
        {"fee with thousands separator", feeChanged("1,000", "5", us), {"1,000", "50.00", "5%", "1050.00"}},
        {"fee with a sign and a word is no number",
         feeChanged("$275 cash", "5", us),
         {"$275 cash", "0.00", "0%", "0.00"}},
        {"taxes typed: the rate they make", taxesChanged("200", "20", us), {"200", "20", "10.00%", "220.00"}},
        {"taxes with no fee", taxesChanged("", "20", us), {"", "20", "0%", "0.00"}},
        {"taxes not a number", taxesChanged("200", "x", us), {"200", "x", "0.00%", "200.00"}},
        {"edit mode: the record's taxes win",
         storedFees("275.00", "20.00", "5", us),
         {"275.00", "20.00", "7.27%", "295.00"}},
        {"edit mode: no taxes", storedFees("275.00", "0.00", "5", us), {"275.00", "0.00", "0.00%", "275.00"}},
        {"edit mode: fee not a number",
         storedFees("n/a", "13.75", "5", us),
         {"n/a", "13.75", "0.00%", "13.75"}},
        {"user's decimal comma", feeChanged("275,50", "10", german), {"275,50", "27,55", "10%", "303,05"}},
        {"user's separators and euro sign",
         feeChanged("1.250,00 \u20ac", "10", german),
         {"1.250,00 \u20ac", "125,00", "10%", "1375,00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown, c.expected);
    }
}

TEST(KeyFilters, PhoneTakesDigitsAndPunctuationZipTakesCapitals) {
    // The character code is printed on failure because some of the characters tested, such as tab,
    // would be unreadable in the output.
    for (QChar c : QStringLiteral(" ()-.0123456789"))
        EXPECT_TRUE(isPhoneKey(c)) << int(c.unicode());
    // The filter refuses the backspace character too, so the widget using it has to let editing
    // keys through by itself.
    for (QChar c : QStringLiteral("a+/#\b\t\u00e9"))
        EXPECT_FALSE(isPhoneKey(c)) << int(c.unicode());
    QString zip;
    // Letters a to z become capitals; digits, blanks, the hyphen and the accented letter pass
    // through unchanged.
    for (QChar c : QStringLiteral("k1a 2b3-\u00e9Z"))
        zip += zipKey(c);
    EXPECT_EQ(zip, QStringLiteral("K1A 2B3-\u00e9Z"));
}

class SetupTest : public ::testing::Test {
protected:
    SetupTest() {
        prefs = TzvConfig::master();
        prefs.setText(u"Inspector", "Dana Whitlock");
    }
    // The result passes finishSetup as it stands. The blanks around the first name and the tab
    // after the address are there to show the trimming, and the fixed date makes the stored text
    // predictable.
    SetupFields complete() {
        SetupFields f = newReportFields("RPT000007", prefs, QDate(2026, 3, 14));
        f.firstName1 = "  Jane ";
        f.lastName1 = "Roe";
        f.phone = "(613) 555-0101";
        f.siteAddr1 = "12 Elm St.\t";
        f.siteCity = "Ottawa";
        return f;
    }

    TzvConfig prefs;
    TInspections index;
    test::FakePrompter prompter;
};

TEST_F(SetupTest, NewReportDefaults) {
    const SetupFields f = newReportFields("RPT000001", prefs, QDate(2026, 1, 2));
    EXPECT_EQ(f.reportNo, "RPT000001");
    EXPECT_EQ(f.date, QDate(2026, 1, 2));
    EXPECT_EQ(f.time, QTime(8, 0));
    EXPECT_EQ(f.title1, "Mr.");
    EXPECT_EQ(f.title2, "Mrs.");
    EXPECT_EQ(f.province, "Ontario");
    EXPECT_EQ(f.siteProvince, "Ontario");
    EXPECT_TRUE(f.occupied);
    EXPECT_EQ(f.houseSize, "0 - 1000 Sq Ft");
    EXPECT_EQ(f.yearBuilt, "Unknown");
    EXPECT_EQ(f.inspector, "Dana Whitlock");
    EXPECT_EQ(f.fee, "275.00");
    EXPECT_EQ(f.taxes, "13.75");
    EXPECT_EQ(f.paymentMethod, "Cash");
    EXPECT_EQ(f.paymentStatus, "Collect at time of inspection");
    EXPECT_TRUE(f.firstName1.isEmpty());

    // The province is checked against the list, so an unknown name is dropped here, unlike a
    // stored one, which the dialog offers for that edit.
    prefs.setText(u"Province", "Atlantis");
    EXPECT_TRUE(newReportFields("RPT000001", prefs, QDate(2026, 1, 2)).province.isEmpty())
        << "a company province that is no entry of the list selects nothing";
}

TEST_F(SetupTest, FinishWithNameAndPhoneEmptyShowsBothInOrderAndAddsNothing) {
    SetupFields f = complete();
    f.firstName1.clear();
    f.phone.clear();
    EXPECT_FALSE(finishSetup(prompter, f));
    EXPECT_EQ(prompter.texts(), QStringList({"First name cannot be an empty value (blank).",
                                             "Phone number cannot be an empty value (blank)."}));
    // The messages only inform, so each has just an OK button, under the caption that the cancel
    // question also uses.
    for (const auto& shown : prompter.shown) {
        EXPECT_EQ(shown.caption, "Record Setup");
        EXPECT_EQ(shown.buttons, PromptButtons::Ok);
    }
}

TEST_F(SetupTest, EveryRequiredFieldInOrderAndABlankPasses) {
    SetupFields f;
    // Midnight counts as no time entered, although QTime(0, 0) is a valid time, so a booking at
    // exactly 12:00 AM is refused.
    f.time = QTime(0, 0);
    EXPECT_FALSE(finishSetup(prompter, f));
    EXPECT_EQ(prompter.texts(), QStringList({"Inspection date cannot be an empty value (blank).",
                                             "Inspection time cannot be an empty value (blank).",
                                             "First name cannot be an empty value (blank).",
                                             "Last name cannot be an empty value (blank).",
                                             "Phone number cannot be an empty value (blank).",
                                             "Site address cannot be an empty value (blank).",
                                             "Site city cannot be an empty value (blank)."}));
    prompter.shown.clear();
    f = complete();
    // The check looks for empty text before anything is trimmed. A single blank therefore passes
    // and ends up as an empty last name in the record.
    f.lastName1 = " ";
    const auto record = finishSetup(prompter, f);
    ASSERT_TRUE(record);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(record->LastName1, "") << "the blank passes the check and is trimmed afterwards";
}

TEST_F(SetupTest, FinishGivesATrimmedRecord) {
    const auto record = finishSetup(prompter, complete());
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->Completed);
    EXPECT_EQ(record->ReportNo, "RPT000007");
    // Date and time are stored as short texts without leading zeros, the same forms that
    // storedFields reads back.
    EXPECT_EQ(record->InspectDate, "3/14/26");
    EXPECT_EQ(record->InspectTime, "8:00 AM");
    EXPECT_EQ(record->FirstName1, "Jane");
    EXPECT_EQ(record->InspectionAddr1, "12 Elm St.");
    EXPECT_EQ(record->Occupied, "Yes");
    EXPECT_EQ(record->Fee, "275.00");
    EXPECT_EQ(record->Taxes, "13.75");
    EXPECT_EQ(record->Inspector, "Dana Whitlock");
}

TEST_F(SetupTest, EditModeLoadsTheRecordWithTheMainWindowsFourValues) {
    SetupFields f = complete();
    f.mls = "MLS-1";
    f.houseSize = "2001 - 2500 Sq Ft";
    f.paymentNote = "cheque 12";
    TInspections::TItem& record = index.add();
    // The assignment overwrites the whole new item, so Completed and C1 have to be set after it.
    record = recordFromFields(f);
    record.Completed = true;
    record.C1 = "spare";

    // These values differ from the ones stored above on purpose: the loaded house size must be
    // "5001+ Sq Ft" and not the record's "2001 - 2500 Sq Ft".
    const MainWindowValues main{"5001+ Sq Ft", "Over 100 Years", "Escrow", "Paid"};
    SetupFields loaded = storedFields(index, "RPT000007", main);
    EXPECT_EQ(loaded.date, QDate(2026, 3, 14));
    EXPECT_EQ(loaded.time, QTime(8, 0));
    EXPECT_EQ(loaded.mls, "MLS-1");
    EXPECT_EQ(loaded.paymentNote, "cheque 12");
    EXPECT_EQ(loaded.houseSize, "5001+ Sq Ft");
    EXPECT_EQ(loaded.yearBuilt, "Over 100 Years");
    EXPECT_EQ(loaded.paymentMethod, "Escrow");
    EXPECT_EQ(loaded.paymentStatus, "Paid");

    loaded.occupied = false;
    const auto finished = finishSetup(prompter, loaded);
    ASSERT_TRUE(finished);
    // Storing replaces the matching item as a whole instead of merging into it. The count stays at
    // 1, and what was set only on the old item, Completed and C1, is gone.
    storeEditedRecord(index, *finished);
    EXPECT_EQ(index.count(), 1);
    EXPECT_FALSE(index.item(0).Completed) << "a modified booking is no longer completed";
    EXPECT_TRUE(index.item(0).C1.isEmpty());
    EXPECT_EQ(index.item(0).Occupied, "No");
    EXPECT_EQ(index.item(0).HouseSize, "5001+ Sq Ft");
}

TEST_F(SetupTest, EditModeFailures) {
    // The exception is caught by hand because its message is checked as well; FAIL is reached only
    // if nothing is thrown.
    try {
        storedFields(index, "RPT000404", {});
        FAIL() << "no record";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Could not find inspection record to update.");
    }
    TInspections::TItem& record = index.add();
    record.ReportNo = "RPT000001";
    // A stored date that cannot be read makes loading fail with an Error; it is not replaced by a
    // default such as today.
    record.InspectDate = "yesterday";
    record.InspectTime = "8:00 AM";
    EXPECT_THROW(storedFields(index, "RPT000001", {}), Error);
    EXPECT_THROW(storeEditedRecord(index, TInspections::TItem{}), Error);
}

// With two digits the century has to be inferred, and both readers must infer the same one, or the
// list would sort a booking under a different year than the setup shows.
TEST_F(SetupTest, TwoDigitYearsReadTheSameInTheListSortAndTheSetupDialog) {
    TInspections::TItem& record = index.add();
    record.ReportNo = "RPT000001";
    record.InspectTime = "8:00 AM";
    const NaturalComparer listSort;
    const QDate today = QDate::currentDate();
    // The offsets are counted from today because the range of years moves with the current date.
    // They run from 79 years back to 19 ahead: if today were in 2026, "47" would have to mean 1947
    // and "45" would have to mean 2045.
    for (const int years : {-79, -50, -1, 0, 1, 9, 19}) {
        const QDate day = today.addYears(years);
        record.InspectDate = userDateText(day); // "M/d/yy"
        SCOPED_TRACE(record.InspectDate.toStdString());
        EXPECT_EQ(listSort.readShortDate(record.InspectDate), day);
        EXPECT_EQ(storedFields(index, "RPT000001", {}).date, day);
    }
}

TEST(ContactLists, FillTheAgentInspectorAndReferralLists) {
    TzvContacts contacts;
    // Categories are compared with their case: "real estate agents" in small letters does not make
    // an agent. That contact and the plumber still appear in the list of everyone, which takes no
    // notice of the category.
    const struct {
        const char* category;
        const char* name;
    } people[] = {{"Real Estate Agents", "Ann Agent"},
                  {"Home Inspectors", "Ivan Inspector"},
                  {"real estate agents", "Lower Case"},
                  {"Plumbers", "Pat Plumber"}};
    for (const auto& p : people) {
        auto& c = contacts.add();
        c.Category = p.category;
        c.DisplayName = p.name;
    }
    const ContactLists lists = contactLists(contacts);
    EXPECT_EQ(lists.agents, QStringList({"Ann Agent"}));
    EXPECT_EQ(lists.inspectors, QStringList({"Ivan Inspector"}));
    EXPECT_EQ(lists.everyone, QStringList({"Ann Agent", "Ivan Inspector", "Lower Case", "Pat Plumber"}));
}

} // namespace
} // namespace tavistra
