/*
 * Drives the client, site and finish pages over one booked report and checks both directions: what
 * showGeneral puts into the controls, and what a changed control writes into the report's general
 * document. The fixture books the report and shows it on all three pages before each test. Values
 * are read back through general(), which looks at the same document the pages write to. A test
 * that edits the document directly calls showGeneral again before it reads the controls.
 */
#include "../store/sessionfixture.h"
#include "editor/ui/clientpage.h"
#include "editor/ui/finishpage.h"
#include "editor/ui/sitepage.h"
#include "store/generalvalues.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvedit.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class GeneralPagesTest : public test::SessionFixture {
protected:
    // The base SetUp has to come first because booking needs its session, and the pages are shown
    // last because they display the booked report. The fee and taxes are chosen to add up to
    // 275.00 + 13.75 = 288.75.
    void SetUp() override {
        SessionFixture::SetUp();
        TInspections::TItem record = test::setupRecord();
        record.Salute2 = "Mr.";
        record.InspectionAddr2 = "Unit 4";
        record.InspectionState = "Nova Scotia";
        record.InspectionZip = "B3H 1A1";
        record.InspectionCountry = "Canada";
        record.Fee = "275.00";
        record.Taxes = "13.75";
        record.PaymentMethod = "Cash";
        session->bookNewReport(record);
        client.showGeneral(general());
        site.showGeneral(general(), session->reportFolder());
        finish.showGeneral(general());
    }
    // Each call makes a new wrapper around the same document, so a value set through one temporary
    // is seen by the next call.
    GeneralInfo general() const { return GeneralInfo(documents.general()); }
    // The lookup matches object name and widget type together, so a control whose class changes is
    // reported as not found, under its name.
    template <typename T> static T* field(const QWidget& page, const char* name) {
        T* w = page.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString label(const QWidget& page, const char* name) { return field<QLabel>(page, name)->text(); }

    ClientPage client{prompter};
    SitePage site{prompter, desktop};
    FinishPage finish{prompter};
};

TEST_F(GeneralPagesTest, ClientPageShowsTheBookingAndWritesPaymentBack) {
    EXPECT_EQ(label(client, "lblReportNo1"), session->reportNo());
    EXPECT_EQ(label(client, "lblClient1"), "Ms. Ann Lee");
    EXPECT_EQ(label(client, "lblClient2"), "") << "a second client with only a salutation shows nothing";
    EXPECT_EQ(label(client, "lblCityProv"), "Ottawa");
    EXPECT_EQ(label(client, "lblFee"), "275.00");
    EXPECT_EQ(label(client, "lblTotal"), "288.75");

    // The payment method is stored as soon as its text changes, with one signal for the change.
    // The comments memo below differs: its text reaches the document only at writeBack.
    QSignalSpy changed(&client, &ClientPage::generalChanged);
    field<TzvComboBox>(client, "edtPaymentMethod")->setEditText("Cheque");
    EXPECT_EQ(general().inspector("PaymentMethod"), "Cheque");
    EXPECT_EQ(changed.count(), 1);

    auto* comments = field<TzvMemo>(client, "edtGeneralComments");
    comments->setFocus();
    QTest::keyClicks(comments, "Roof <new>");
    EXPECT_EQ(comments->toPlainText(), "Roof new");
    // Each refused character raises its own message, so < and > make two, while the rest of the
    // typed text is kept. The assertion stops the test here because the next lines index into the
    // list.
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].caption, "Tolvane Editor");
    EXPECT_EQ(prompter.shown[0].text, "Text cannot contain these characters: <>");
    EXPECT_TRUE(general().site("Comments").isEmpty()) << "the memo writes when it is left";
    comments->writeBack();
    EXPECT_EQ(general().site("Comments"), "Roof new");
}

TEST_F(GeneralPagesTest, SitePageShowsDefaultsForEmptyValuesAndWritesEveryChange) {
    EXPECT_EQ(label(site, "lblSiteAddr"), "12 Elm St, Unit 4");
    EXPECT_EQ(label(site, "lblSiteCityProv"), "Kingston, Nova Scotia");
    EXPECT_EQ(label(site, "lblSitePostalCountry"), "B3H 1A1    Canada");
    EXPECT_EQ(field<TzvSpinEdit>(site, "edtTemperature")->value(), 25);
    EXPECT_EQ(field<TzvDateTime>(site, "edtStartTime")->text(), "11:00 PM");
    EXPECT_EQ(field<TzvDateTime>(site, "edtEndTime")->text(), "01:30 AM");
    EXPECT_TRUE(field<TzvRadioButton>(site, "edtCelcius")->isChecked());

    // An emptied start time is shown as 8:00 AM, whatever the picker held before.
    general().siteInformation().setChildValue("StartTime", "");
    site.showGeneral(general(), session->reportFolder());
    EXPECT_EQ(field<TzvDateTime>(site, "edtStartTime")->text(), "08:00 AM");

    field<TzvSpinEdit>(site, "edtTemperature")->setValue(-12);
    EXPECT_EQ(general().site("Temperature"), "-12");
    field<TzvCheckBox>(site, "edtOwnerSpouse")->setChecked(true);
    // The flag makes the test fail when no person of that name exists; the loop alone would then
    // pass without checking anything.
    bool found = false;
    for (const XmlElement& person : namedChildren(general().peoplePresent())) {
        if (person.attribute("name") == "Owners Spouse") {
            EXPECT_EQ(person.value(), "Yes");
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // The two units are stored as separate elements, so choosing one must also set the other to
    // No.
    field<TzvRadioButton>(site, "edtFahrenheit")->setChecked(true);
    EXPECT_EQ(general().site("Fahrenheit"), "Yes");
    EXPECT_EQ(general().site("Celcius"), "No");
    // Entry 15 is one of the "--" lines in the style list, and it is stored like any other choice.
    field<TzvComboBox>(site, "edtStyle")->setCurrentIndex(15);
    EXPECT_EQ(general().site("Style"), "--");
}

// Both forms drop the seconds, but only the picker pads the hour: 9:30:15 PM reads 09:30 PM there
// and 9:30 PM in the report.
TEST_F(GeneralPagesTest, StoredTimesReadAlikeInThePickersAndTheReport) {
    const struct {
        const char* stored;
        const char* picker;
        const char* report;
    } cases[] = {{"9:30 AM", "09:30 AM", "9:30 AM"},
                 {"9:30:00 AM", "09:30 AM", "9:30 AM"},
                 {"9:30:15 PM", "09:30 PM", "9:30 PM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        general().siteInformation().setChildValue("StartTime", c.stored);
        EXPECT_EQ(reportTimeText(general().site("StartTime")), c.report);
        site.showGeneral(general(), session->reportFolder());
        EXPECT_EQ(field<TzvDateTime>(site, "edtStartTime")->text(), c.picker);
    }
}

TEST_F(GeneralPagesTest, GetMapOpensTheEncodedQuery) {
    QTest::mouseClick(field<TzvButton>(site, "zvButton2"), Qt::LeftButton);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].what, "openUrl");
    // Only the end is compared, which leaves the map service's own address out of the test. The
    // second address line, Unit 4, does not appear in the query.
    EXPECT_TRUE(desktop.calls[0].target.endsWith("?address=12+Elm+St&city=Kingston&state=NS&zipcode=B3H+1A1"))
        << desktop.calls[0].target.toStdString();
}

TEST_F(GeneralPagesTest, AddPhotoStoresA220HighBitmapAndRemovePhotoKeepsTheFile) {
    const QString source = dir.filePath("porch.png");
    QImage(400, 300, QImage::Format_RGB32).save(source);
    // The chooser is replaced by a function that returns a fixed path, so the button click needs
    // no file dialog.
    site.setPictureChooser([&] { return source; });
    QTest::mouseClick(field<TzvButton>(site, "zvButton3"), Qt::LeftButton);
    const QString stored = QDir(session->reportFolder()).filePath("Images/porch.bmp");
    EXPECT_EQ(general().site("Photo"), "porch.bmp");
    const QImage bitmap(stored);
    // The picture is scaled to a height of 220 with its proportions kept: 400 * 220 / 300 = 293.3,
    // stored as 293.
    EXPECT_EQ(bitmap.height(), 220);
    EXPECT_EQ(bitmap.width(), 293);
    EXPECT_FALSE(field<TzvImage>(site, "imgHouse")->picture().isNull());

    // Removing clears the stored name and the shown image but leaves porch.bmp on disk, which is
    // why adding the same picture again further down has to find another name.
    QTest::mouseClick(field<TzvButton>(site, "zvButton4"), Qt::LeftButton);
    EXPECT_TRUE(general().site("Photo").isEmpty());
    EXPECT_TRUE(field<TzvImage>(site, "imgHouse")->picture().isNull());
    EXPECT_TRUE(QFileInfo::exists(stored));

    const QString notAPicture = dir.filePath("notes.txt");
    test::writeAll(notAPicture, "text");
    site.setPictureChooser([&] { return notAPicture; });
    QTest::mouseClick(field<TzvButton>(site, "zvButton3"), Qt::LeftButton);
    EXPECT_EQ(prompter.shown.last().text, "Error while trying to open " + notAPicture +
                                              ". It is not a picture of a format that can be read.");
    EXPECT_TRUE(general().site("Photo").isEmpty());

    // A picture of the same name as a stored photo is stored beside it, never over it.
    site.setPictureChooser([&] { return source; });
    QTest::mouseClick(field<TzvButton>(site, "zvButton3"), Qt::LeftButton);
    EXPECT_EQ(general().site("Photo"), "porch-1.bmp");
    EXPECT_EQ(QImage(stored).size(), bitmap.size());
}

TEST_F(GeneralPagesTest, RatingBoxesStoreOneRating) {
    EXPECT_EQ(finish.checkedRating(), 7) << "a new report is rated 7";
    finish.ratingBox(3)->click();
    EXPECT_EQ(finish.checkedRating(), 3);
    EXPECT_EQ(general().overallRating().value(), "3");
    // A second click on the checked box leaves none checked, yet the document keeps 3, so showing
    // the report again brings the check mark back.
    finish.ratingBox(3)->click();
    EXPECT_EQ(finish.checkedRating(), 0);
    EXPECT_EQ(general().overallRating().value(), "3") << "unchecking keeps the stored rating";
    finish.showGeneral(general());
    EXPECT_EQ(finish.checkedRating(), 3);

    general().overallRating().setValue("");
    finish.showGeneral(general());
    EXPECT_EQ(finish.checkedRating(), 0);
}

TEST_F(GeneralPagesTest, ClearingUnbindsEveryField) {
    client.clear();
    site.clear();
    EXPECT_EQ(label(client, "lblClient1"), "");
    EXPECT_EQ(label(site, "lblSiteAddr"), "");
    // After clear, an edit must no longer reach the report. Climate is still empty at this point,
    // so a page that stayed bound would show up as a stored "Raining".
    field<TzvComboBox>(site, "edtClimate")->setEditText("Raining");
    EXPECT_TRUE(general().site("Climate").isEmpty());
}

} // namespace
} // namespace tavistra
