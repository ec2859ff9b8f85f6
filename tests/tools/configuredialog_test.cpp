#include "fakes.h"
#include "store/preferences.h"
#include "support/zvwinrestore.h"
#include "tools/ui/configuredialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class ConfigureTest : public ::testing::Test {
protected:
    ConfigureTest() {
        store = TzvConfig::master();
        values.add("BurnApp", -1);
        values.add("BurnAppPath", QString());
        window = std::make_unique<TfrmConfigure>(store, values, prompter);
        window->setReportHooks({[this] { return reportOpen; }, [this](bool c) { reportUnits << c; }});
        window->fillFields();
        reportUnits.clear();
    }
    template <typename T> T* field(const char* name) {
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* button) { QTest::mouseClick(field<QAbstractButton>(button), Qt::LeftButton); }

    TzvConfig store;
    TAppValues values;
    test::FakePrompter prompter;
    std::unique_ptr<TfrmConfigure> window;
    bool reportOpen = false;
    QList<bool> reportUnits;
};

TEST_F(ConfigureTest, FieldsShowTheStoreAndSaveCopiesThemBack) {
    EXPECT_EQ(field<QLineEdit>("edtReportPrefix")->text(), "RPT");
    EXPECT_EQ(field<QComboBox>("edtProvince")->currentText(), "Ontario");
    EXPECT_EQ(field<QComboBox>("edtPaymentStatus")->currentText(), "Collect at time of inspection");
    EXPECT_TRUE(field<QPlainTextEdit>("edtSummary2")->toPlainText().startsWith("The following rating"));
    EXPECT_TRUE(field<QRadioButton>("edtCelcius")->isChecked());

    field<QLineEdit>("edtCompany")->setText("Keystone Home Inspections");
    field<QLineEdit>("edtFee")->setText("$300");
    field<QPlainTextEdit>("edtRecommendedReading")->setPlainText("Read this.\nTwice.");
    field<QComboBox>("edtCountry1")->setCurrentIndex(0);
    field<QRadioButton>("edtFarenhait")->setChecked(true);
    field<QAbstractButton>("edtAutoSave")->setChecked(true);
    store.setInteger(u"LastReportNo", 41);
    click("btnSave");

    EXPECT_EQ(store.text(u"CompanyName"), "Keystone Home Inspections");
    EXPECT_EQ(store.text(u"InspectionFee"), "$300");
    EXPECT_EQ(store.text(u"RecommendedReading"), "Read this.\r\nTwice.")
        << "report texts keep CR LF line ends";
    EXPECT_EQ(store.text(u"DefaultCountry"), field<QComboBox>("edtCountry1")->itemText(0));
    EXPECT_FALSE(store.flag(u"UseMetric"));
    EXPECT_TRUE(store.flag(u"AutoSave"));
    EXPECT_EQ(store.integer(u"LastReportNo"), 41) << "the counter is not the window's";
    EXPECT_EQ(store.count(), 31);
}

TEST_F(ConfigureTest, CancelKeepsTheEarlierSave) {
    field<QLineEdit>("edtCompany")->setText("Saved Ltd");
    click("btnSave");
    field<QLineEdit>("edtCompany")->setText("Typed then cancelled");
    click("btnCancel");
    EXPECT_EQ(store.text(u"CompanyName"), "Saved Ltd");
    EXPECT_EQ(field<QLineEdit>("edtCompany")->text(), "Saved Ltd") << "the fields show the store again";

    field<QLineEdit>("edtCompany")->setText("Closed with the close box");
    window->reject();
    EXPECT_EQ(store.text(u"CompanyName"), "Saved Ltd");
}

TEST_F(ConfigureTest, SaveWritesConfigDat) {
    QTemporaryDir dir;
    const QString file = dir.filePath("config.dat");
    window->setConfigFile(file);
    field<QLineEdit>("edtCity")->setText("Kingston");
    click("btnSave");
    TzvConfig read;
    read.loadFromFile(file);
    EXPECT_EQ(read.text(u"City"), "Kingston");
}

TEST_F(ConfigureTest, TemperatureUnitAsksOnlyWhileAReportIsOpen) {
    field<QRadioButton>("edtFarenhait")->click();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(reportUnits, QList<bool>({false})) << "no report open: the Site page follows at once";

    reportOpen = true;
    prompter.answer({PromptAnswer::No});
    field<QRadioButton>("edtCelcius")->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "Tavistra");
    EXPECT_EQ(prompter.shown[0].text, "Do you want to update the current report?");
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Question);
    EXPECT_EQ(reportUnits, QList<bool>({false})) << "No leaves the report's unit";

    prompter.answer({PromptAnswer::Yes});
    field<QRadioButton>("edtFarenhait")->click();
    EXPECT_EQ(reportUnits, QList<bool>({false, false}));
    click("btnSave");
    EXPECT_FALSE(store.flag(u"UseMetric"));
}

TEST_F(ConfigureTest, KeyFiltersOfPhoneAndZip) {
    auto* phone = field<QLineEdit>("edtPhone");
    QTest::keyClicks(phone, "(613) 555-01x1.");
    EXPECT_EQ(phone->text(), "(613) 555-011.");
    auto* zip = field<QLineEdit>("edtZip");
    QTest::keyClicks(zip, "k1a 2b3");
    EXPECT_EQ(zip->text(), "K1A 2B3");
}

TEST_F(ConfigureTest, BurnerChoiceAndPath) {
    auto* path = field<QLineEdit>("edtNeroPath");
    auto* browse = field<QPushButton>("btnBrowse");
    EXPECT_FALSE(path->isEnabled());
    field<QRadioButton>("edtBurnOther")->click();
    EXPECT_TRUE(path->isEnabled());
    EXPECT_TRUE(browse->isEnabled());
    path->setText("/usr/bin/xfburn");
    click("btnSave");
    EXPECT_EQ(values.value("BurnApp").toInt(), 2);
    EXPECT_EQ(values.value("BurnAppPath").toString(), "/usr/bin/xfburn");

    field<QRadioButton>("edtBurnAware")->click();
    EXPECT_FALSE(path->isEnabled());
    click("btnCancel");
    EXPECT_TRUE(field<QRadioButton>("edtBurnOther")->isChecked()) << "cancel shows the saved choice again";
    EXPECT_EQ(window->burner(), 2);
}

} // namespace
} // namespace tavistra
