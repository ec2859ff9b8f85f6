/*
 * Drives the report setup dialog through its widgets and checks the new-report defaults, page
 * navigation, fee and tax labels, the checks on Finish, cancelling, key filters and editing a
 * stored booking. The fixture hands over the preferences with setSources before prepareNewReport,
 * because the fee shown is taken from them. Tests that need other contents prepare the same dialog
 * again, so each preparation has to replace what the previous one left. Prompts and beeps go to
 * fakes that record them.
 */
#include "editor/ui/inspectiondialog.h"
#include "fakes.h"
#include "store/preferences.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class SetupDialogTest : public ::testing::Test {
protected:
    // The fee preference must be set before the report is prepared; a later change shows only
    // after another prepareNewReport.
    SetupDialogTest() {
        prefs = TzvConfig::master();
        prefs.setText(u"InspectionFee", "275");
        dialog.setSources(&prefs, nullptr);
        dialog.prepareNewReport("RPT000042");
    }
    // Name and type must both match, so a widget replaced by another class is reported as missing
    // under its object name.
    template <typename T> T* field(const char* name) {
        T* w = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return field<QLabel>(label)->text(); }
    void click(const char* button) { QTest::mouseClick(field<QPushButton>(button), Qt::LeftButton); }
    // Finish also requires a date and a time, but a new report already has both, so only these
    // five texts are left to fill in.
    void fillRequired() {
        field<QLineEdit>("edtFirstName1")->setText("Jane");
        field<QLineEdit>("edtLastName1")->setText("Roe");
        field<QLineEdit>("edtPhone")->setText("555-0101");
        field<QLineEdit>("edtSiteAddr1")->setText("12 Elm St");
        field<QLineEdit>("edtSiteCity")->setText("Kingston");
    }

    // The dialog is declared last because it holds a pointer to the preferences and is built from
    // the two fakes; members are destroyed in reverse order, so it goes before them.
    TzvConfig prefs;
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    TfrmInspection dialog{prompter, desktop};
};

TEST_F(SetupDialogTest, ShowsTheNewReportDefaultsOnTheClientPage) {
    EXPECT_EQ(dialog.windowTitle(), "Report Setup");
    EXPECT_EQ(text("edtReportNo"), "RPT000042");
    EXPECT_EQ(field<QTimeEdit>("edtTime")->text(), "08:00 AM");
    EXPECT_EQ(field<QComboBox>("edtTitle1")->currentText(), "Mr.");
    EXPECT_EQ(field<QComboBox>("edtTitle2")->currentText(), "Mrs.");
    EXPECT_EQ(field<QComboBox>("edtProvince")->currentText(), "Ontario");
    EXPECT_TRUE(field<QRadioButton>("edtOccupiedYes")->isChecked());
    EXPECT_EQ(field<QComboBox>("edtYearBuilt")->currentText(), "Unknown");
    // The preference text "275" is shown with two decimals, and 5% of it gives 13.75 in taxes and
    // 288.75 in total.
    EXPECT_EQ(field<QComboBox>("edtFee")->currentText(), "275.00");
    EXPECT_EQ(field<QLineEdit>("edtTaxes")->text(), "13.75");
    EXPECT_EQ(text("lblTaxes"), "5%");
    EXPECT_EQ(text("lblTotal"), "288.75");
    EXPECT_EQ(field<QComboBox>("edtPaymentStatus")->currentText(), "Collect at time of inspection");
    EXPECT_EQ(dialog.currentPage(), 0);
    EXPECT_EQ(text("lblHeading"), "Client Information");
    EXPECT_FALSE(field<QPushButton>("btnPrevious")->isEnabled());
    // isHidden reads the button's own state. isVisible would also be false just because the dialog
    // is not on screen.
    EXPECT_TRUE(field<QPushButton>("btnFinish")->isHidden());
}

TEST_F(SetupDialogTest, NextAndPreviousWalkThePagesAndShowFinishOnTheLast) {
    click("btnNext");
    EXPECT_EQ(dialog.currentPage(), 1);
    EXPECT_EQ(text("lblHeading"), "Site Information");
    EXPECT_TRUE(field<QPushButton>("btnPrevious")->isEnabled());
    EXPECT_TRUE(field<QPushButton>("btnFinish")->isHidden());
    click("btnNext");
    EXPECT_EQ(dialog.currentPage(), 2);
    EXPECT_EQ(text("lblHeading"), "Miscellaneous Information");
    EXPECT_FALSE(field<QPushButton>("btnFinish")->isHidden());
    // Page 2 is the last, counting from 0, so another Next must neither move on nor wrap round to
    // the first page.
    click("btnNext");
    EXPECT_EQ(dialog.currentPage(), 2) << "Next on the last page does nothing";
    click("btnPrevious");
    EXPECT_EQ(dialog.currentPage(), 1);
    EXPECT_TRUE(field<QPushButton>("btnFinish")->isHidden());
    click("btnPrevious");
    EXPECT_FALSE(field<QPushButton>("btnPrevious")->isEnabled());
}

// The rate works in both directions. Typing a fee of 200 applies the preferred 5% and gives 10.00;
// typing taxes of 20 then derives the rate as 20 / 200 = 10.00%. The derived rate carries two
// decimals, the preferred one is shown as stored.
TEST_F(SetupDialogTest, FeeAndTaxesFollowWhatIsTyped) {
    auto* fee = field<QComboBox>("edtFee");
    fee->lineEdit()->clear();
    QTest::keyClicks(fee->lineEdit(), "200");
    EXPECT_EQ(field<QLineEdit>("edtTaxes")->text(), "10.00");
    EXPECT_EQ(text("lblTaxes"), "5%");
    auto* taxes = field<QLineEdit>("edtTaxes");
    taxes->clear();
    QTest::keyClicks(taxes, "20");
    EXPECT_EQ(text("lblTaxes"), "10.00%");
    EXPECT_EQ(text("lblTotal"), "220.00");
    // Emptying the fee overrides the taxes typed by hand: they fall from 20 to 0.00, and the rate
    // and total go with them.
    fee->lineEdit()->clear();
    EXPECT_EQ(taxes->text(), "0.00");
    EXPECT_EQ(text("lblTaxes"), "0%");
    EXPECT_EQ(text("lblTotal"), "0.00");
}

TEST_F(SetupDialogTest, ShippedFeeWithItsCurrencySignBooksItsAmount) {
    // The currency sign is dropped on the way in, so the amounts equal those of a plain 275.
    prefs.setText(u"InspectionFee", "$275.00");
    dialog.prepareNewReport("RPT000043");
    EXPECT_EQ(field<QComboBox>("edtFee")->currentText(), "275.00");
    EXPECT_EQ(field<QLineEdit>("edtTaxes")->text(), "13.75");
    EXPECT_EQ(text("lblTotal"), "288.75");
}

TEST_F(SetupDialogTest, FinishChecksInOrderAndStaysOpen) {
    fillRequired();
    field<QLineEdit>("edtFirstName1")->clear();
    field<QLineEdit>("edtPhone")->clear();
    // Finish is hidden until the last page, so the test walks there first. The empty fields are on
    // an earlier page and are still checked.
    click("btnNext");
    click("btnNext");
    click("btnFinish");
    // One click reports every empty field, one message each, instead of stopping at the first.
    EXPECT_EQ(prompter.texts(), QStringList({"First name cannot be an empty value (blank).",
                                             "Phone number cannot be an empty value (blank)."}));
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(dialog.record());

    // The recorded messages are cleared so that the next check sees only what the second Finish
    // raises.
    prompter.shown.clear();
    fillRequired();
    click("btnFinish");
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.record());
    EXPECT_EQ(dialog.record()->FirstName1, "Jane");
    EXPECT_EQ(dialog.record()->Fee, "275.00");
    // The record stores the hour without a leading zero, although the time control shows 08:00 AM.
    EXPECT_EQ(dialog.record()->InspectTime, "8:00 AM");
}

TEST_F(SetupDialogTest, CancelAsksAndNoKeepsTheDialog) {
    field<QLineEdit>("edtFirstName1")->setText("Kept");
    // The queued No answers the question raised by the first click, after which the typed name
    // must still be there.
    prompter.answer({PromptAnswer::No});
    click("btnCancel");
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "Record Setup");
    EXPECT_EQ(prompter.shown[0].text, "Are you sure you want to cancel this operation?");
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(field<QLineEdit>("edtFirstName1")->text(), "Kept");
    click("btnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(SetupDialogTest, KeyFiltersOfPhoneAndZip) {
    auto* phone = field<QLineEdit>("edtPhone");
    // The letter is refused and the digits around it are kept. Backspace then removes the last 5
    // and Delete at the start removes the opening bracket, which leaves "613) 5".
    QTest::keyClicks(phone, "(613) 5a5");
    EXPECT_EQ(phone->text(), "(613) 55");
    QTest::keyClick(phone, Qt::Key_Backspace);
    QTest::keyClick(phone, Qt::Key_Home);
    QTest::keyClick(phone, Qt::Key_Delete);
    EXPECT_EQ(phone->text(), "613) 5") << "Backspace and Delete edit the number";
    // Just the refused letter may beep, so the total stays at one although Backspace, Home and
    // Delete were pressed too.
    int beeps = 0;
    for (const auto& call : desktop.calls)
        beeps += call.what == "beep";
    EXPECT_EQ(beeps, 1);
    auto* zip = field<QLineEdit>("edtSiteZip");
    QTest::keyClicks(zip, "k1a 2b3");
    EXPECT_EQ(zip->text(), "K1A 2B3");
}

TEST_F(SetupDialogTest, EditModeLoadsTheRecord) {
    TInspections index;
    auto& record = index.add();
    record.ReportNo = "RPT000007";
    record.InspectDate = "3/14/26";
    record.InspectTime = "2:30 PM";
    record.FirstName1 = "Jane";
    record.CurrentCountry = "Canada";
    record.InspectionState = "Nova Scotia";
    record.Occupied = "No";
    record.Fee = "300.00";
    record.Taxes = "30.00";
    // This text must not show up: the house size comes from the main window's values passed to
    // prepareEdit, not from the record.
    record.HouseSize = "from the record";
    dialog.prepareEdit(index, "RPT000007", {"5001+ Sq Ft", "Over 100 Years", "Escrow", "Paid"});
    EXPECT_EQ(dialog.mode(), SetupMode::Edit);
    EXPECT_EQ(field<QTimeEdit>("edtTime")->text(), "02:30 PM");
    EXPECT_EQ(field<QLineEdit>("edtFirstName1")->text(), "Jane");
    EXPECT_EQ(field<QComboBox>("edtSiteProvince")->currentText(), "Nova Scotia");
    EXPECT_TRUE(field<QRadioButton>("edtOccupiedNo")->isChecked());
    EXPECT_EQ(field<QComboBox>("edtHouseSize")->currentText(), "5001+ Sq Ft");
    EXPECT_EQ(field<QComboBox>("edtPaymentMethod")->currentText(), "Escrow");
    // The rate is worked out from the stored amounts, 30 / 300 = 10.00%, and the preferred 5%
    // plays no part.
    EXPECT_EQ(text("lblTaxes"), "10.00%");
    EXPECT_EQ(text("lblTotal"), "330.00");
    EXPECT_EQ(dialog.fields().country, "Canada") << "a stored country without its list's blank is kept";
}

TEST_F(SetupDialogTest, AStoredStateOrCountryOffTheListIsOfferedInThatSetupOnly) {
    TInspections index;
    auto& record = index.add();
    record.ReportNo = "RPT000007";
    record.InspectDate = "3/14/26";
    record.InspectTime = "2:30 PM";
    record.CurrentState = "Atlantis";
    record.InspectionCountry = "Lemuria";
    dialog.prepareEdit(index, "RPT000007", {});
    EXPECT_EQ(field<QComboBox>("edtProvince")->currentText(), "Atlantis");
    EXPECT_EQ(field<QComboBox>("edtSiteCountry")->currentText(), "Lemuria");

    dialog.prepareNewReport("RPT000043");
    // All four lists are searched, though the stored values were selected in just two of them, so
    // an entry left behind in the wrong list is found as well.
    for (const char* list : {"edtProvince", "edtSiteProvince", "edtCountry", "edtSiteCountry"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(field<QComboBox>(list)->findText("Atlantis"), -1);
        EXPECT_EQ(field<QComboBox>(list)->findText("Lemuria"), -1);
    }
}

} // namespace
} // namespace tavistra
