/*
 * Sets widgets of the preferences window by object name, presses Save or Cancel, and checks the
 * two stores behind it: the preferences in TzvConfig and the application values in TAppValues.
 * Save copies fields to the stores, Cancel fills the fields from them again. Two lambdas stand in
 * for the open report, one telling whether there is one and one recording the units passed to it.
 * Questions and messages land in a fake prompter, which gives queued answers.
 */
#include "fakes.h"
#include "store/mainvalues.h"
#include "store/preferences.h"
#include "support/zvwinrestore.h"
#include "tools/ui/configuredialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class ConfigureTest : public ::testing::Test {
protected:
    // The order matters: both stores get their defaults before the window is built on them, and
    // the hooks are in place before the fields are filled. The final clear drops units recorded
    // while filling, so a test sees just those its own clicks cause.
    ConfigureTest() {
        store = TzvConfig::master();
        setupMainWindowValues(mainValues);
        window = std::make_unique<TfrmConfigure>(store, values, prompter);
        window->setReportHooks({[this] { return reportOpen; }, [this](bool c) { reportUnits << c; }});
        window->fillFields();
        reportUnits.clear();
    }
    // The name must be the object name of a child that is a T or derives from it. Asking for
    // QAbstractButton therefore finds push buttons, radio buttons and check boxes alike.
    template <typename T> T* field(const char* name) {
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* button) { QTest::mouseClick(field<QAbstractButton>(button), Qt::LeftButton); }

    TzvConfig store;
    TzvWinRestore mainValues;
    // An alias into mainValues, not a copy, so it has to be declared after it. The window and the
    // checks share this one object.
    TAppValues& values = mainValues.AppValues;
    test::FakePrompter prompter;
    // Declared after the stores and the prompter it is given. Members are destroyed in reverse
    // order, so the window goes before the objects it uses.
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
    EXPECT_EQ(field<QLineEdit>("edtSummaryAmount")->text(), "1,000");

    field<QLineEdit>("edtCompany")->setText("Keystone Home Inspections");
    field<QLineEdit>("edtSummaryAmount")->setText("2,500");
    field<QLineEdit>("edtFee")->setText("$300");
    field<QPlainTextEdit>("edtRecommendedReading")->setPlainText("Read this.\nTwice.");
    // Picks an entry by position, and the check below reads that entry's text back from the combo
    // box, so the test does not depend on which country comes first.
    field<QComboBox>("edtCountry1")->setCurrentIndex(0);
    field<QRadioButton>("edtFarenhait")->setChecked(true);
    field<QAbstractButton>("edtAutoSave")->setChecked(true);
    field<QLineEdit>("edtEmailSubject")->setText("Your report: %ADDRESS%");
    field<QPlainTextEdit>("edtEmailBody")->setPlainText("Hello,\nsee %DATE%.");
    // Changed after the window was filled. A save that wrote back a number remembered from that
    // moment would lose the 41.
    store.setInteger(u"LastReportNo", 41);
    click("btnSave");

    EXPECT_EQ(store.text(u"CompanyName"), "Keystone Home Inspections");
    EXPECT_EQ(store.text(u"InspectionFee"), "$300");
    EXPECT_EQ(store.text(u"SummaryAmount"), "2,500");
    EXPECT_EQ(store.text(u"RecommendedReading"), "Read this.\r\nTwice.")
        << "report texts keep CR LF line ends";
    EXPECT_EQ(store.text(u"DefaultCountry"), field<QComboBox>("edtCountry1")->itemText(0));
    EXPECT_FALSE(store.flag(u"UseMetric"));
    EXPECT_TRUE(store.flag(u"AutoSave"));
    EXPECT_EQ(store.integer(u"LastReportNo"), 41) << "the counter is not the window's";
    EXPECT_EQ(store.text(u"EmailSubject"), "Your report: %ADDRESS%");
    // The edit holds plain line feeds. Saving turns them into CR LF, for the mail body as for the
    // report texts.
    EXPECT_EQ(store.text(u"EmailBody"), "Hello,\r\nsee %DATE%.");
    EXPECT_EQ(store.count(), 32);
}

TEST_F(ConfigureTest, CancelKeepsTheEarlierSave) {
    field<QLineEdit>("edtCompany")->setText("Saved Ltd");
    click("btnSave");
    field<QLineEdit>("edtCompany")->setText("Typed then cancelled");
    click("btnCancel");
    EXPECT_EQ(store.text(u"CompanyName"), "Saved Ltd");
    EXPECT_EQ(field<QLineEdit>("edtCompany")->text(), "Saved Ltd") << "the fields show the store again";

    field<QLineEdit>("edtCompany")->setText("Closed with the close box");
    // QDialog routes its close box through reject(), so this covers closing without a button.
    // Unsaved text must be dropped just as with Cancel.
    window->reject();
    EXPECT_EQ(store.text(u"CompanyName"), "Saved Ltd");
}

TEST_F(ConfigureTest, AFeeThatIsNotMoneyIsRefusedWithAMessage) {
    field<QLineEdit>("edtFee")->setText("two seventy-five");
    click("btnSave");
    // An assertion, not an expectation: the next lines index the list and must not run when it is
    // empty.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "Configure");
    EXPECT_EQ(prompter.shown[0].text, "The inspection fee \"two seventy-five\" is not an amount of money. "
                                      "Type it as a number, for example 275.00.");
    EXPECT_EQ(store.text(u"InspectionFee"), "$275.00") << "nothing is saved";
    // 0 is the result a dialog starts with. Accepting it would have set 1.
    EXPECT_EQ(window->result(), 0) << "the window stays open";

    // A thousands comma, a dollar sign on either side, outer spaces and an empty fee all pass. The
    // text is stored as typed, so " $ 300 " keeps its spaces and is not turned into a number
    // format.
    for (const char* money : {"1,250.00 $", " $ 300 ", ""}) {
        field<QLineEdit>("edtFee")->setText(money);
        click("btnSave");
        EXPECT_EQ(store.text(u"InspectionFee"), money);
    }
    // Still the one message from the refused fee: the three accepted ones added none.
    EXPECT_EQ(prompter.shown.size(), 1);
}

TEST_F(ConfigureTest, ShowingTheWindowFillsItWithTheValuesStoredSinceItWasBuilt) {
    // The main window restores its values after the preferences window is built and filled.
    values.setValue("BurnApp", 2);
    values.setValue("BurnAppPath", "/usr/bin/xfburn");
    values.setValue("UpdateURL", "https://updates.example.org/");
    values.setValue("Schedule", 0);
    store.setText(u"CompanyName", "Keystone Home Inspections");
    // showPreferences() blocks until the window is closed, so the checks are queued first and run
    // inside its event loop. The click on Save in there is what lets the call return. Without it
    // the test would hang.
    QTimer::singleShot(0, window.get(), [this] {
        EXPECT_EQ(field<QLineEdit>("edtCompany")->text(), "Keystone Home Inspections");
        EXPECT_TRUE(field<QRadioButton>("edtBurnOther")->isChecked());
        click("btnSave");
    });
    EXPECT_EQ(window->showPreferences(), QDialog::Accepted);
    // Save writes the fields back, so these values survive only if showing the window refilled the
    // fields first. Fields still holding the earlier defaults would overwrite them.
    EXPECT_EQ(values.value("BurnApp").toInt(), 2);
    EXPECT_EQ(values.value("BurnAppPath").toString(), "/usr/bin/xfburn");
    EXPECT_EQ(values.value("UpdateURL").toString(), "https://updates.example.org/");
    EXPECT_EQ(values.value("Schedule").toInt(), 0);
    EXPECT_EQ(store.text(u"CompanyName"), "Keystone Home Inspections");
}

TEST_F(ConfigureTest, SaveWritesConfigDat) {
    QTemporaryDir dir;
    const QString file = dir.filePath("config.dat");
    // The file has to be named before Save. The other tests name none and look at the stores in
    // memory.
    window->setConfigFile(file);
    field<QLineEdit>("edtCity")->setText("Kingston");
    click("btnSave");
    TzvConfig read;
    read.loadFromFile(file);
    EXPECT_EQ(read.text(u"City"), "Kingston");
}

TEST_F(ConfigureTest, TemperatureUnitAsksOnlyWhileAReportIsOpen) {
    // With no report open there is nothing to ask about, and the hook gets the new unit straight
    // from the click.
    field<QRadioButton>("edtFarenhait")->click();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(reportUnits, QList<bool>({false})) << "no report open: the Site page follows at once";

    reportOpen = true;
    // Answers are queued before the click that asks, because the prompt is answered while that
    // click is still being handled.
    prompter.answer({PromptAnswer::No});
    field<QRadioButton>("edtCelcius")->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "Tavistra");
    EXPECT_EQ(prompter.shown[0].text, "Do you want to update the current report?");
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Question);
    EXPECT_EQ(reportUnits, QList<bool>({false})) << "No leaves the report's unit";

    prompter.answer({PromptAnswer::Yes});
    // A Yes passes the unit on, so a second false joins the one from the first click. The No in
    // between added nothing.
    field<QRadioButton>("edtFarenhait")->click();
    EXPECT_EQ(reportUnits, QList<bool>({false, false}));
    click("btnSave");
    EXPECT_FALSE(store.flag(u"UseMetric"));
}

TEST_F(ConfigureTest, KeyFiltersOfPhoneAndZip) {
    auto* phone = field<QLineEdit>("edtPhone");
    // The x is swallowed, while digits, brackets, space, hyphen and full stop get through:
    // "555-01x1." ends up as "555-011.".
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

    // An unsaved change: it locks the path again at once, but the stored choice remains 2 until
    // Save, and Cancel goes back to that.
    field<QRadioButton>("edtBurnAware")->click();
    EXPECT_FALSE(path->isEnabled());
    click("btnCancel");
    EXPECT_TRUE(field<QRadioButton>("edtBurnOther")->isChecked()) << "cancel shows the saved choice again";
    EXPECT_EQ(window->burner(), 2);
}

TEST_F(ConfigureTest, UpdatePageKeepsTheUpdateSettings) {
    // A new user: no location, checks only when asked, the system's proxy settings.
    EXPECT_EQ(field<QLineEdit>("edtUpdateURL")->text(), "");
    EXPECT_EQ(field<QComboBox>("cbSchedule")->currentText(), "Only when I ask");
    EXPECT_FALSE(field<QComboBox>("cbCheckDay")->isEnabled());
    EXPECT_FALSE(field<QTimeEdit>("edtCheckTime")->isEnabled());
    EXPECT_TRUE(field<QRadioButton>("rbAccessPreconfig")->isChecked());
    EXPECT_FALSE(field<QLineEdit>("edtProxyServer")->isEnabled());

    // The outer spaces are there to be trimmed: the saved location has none.
    field<QLineEdit>("edtUpdateURL")->setText(" https://updates.example.org/tavistra/ ");
    field<QComboBox>("cbSchedule")->setCurrentText("Every week");
    EXPECT_TRUE(field<QComboBox>("cbCheckDay")->isEnabled());
    field<QComboBox>("cbCheckDay")->setCurrentText("Wednesday");
    field<QTimeEdit>("edtCheckTime")->setTime(QTime(15, 30));
    field<QRadioButton>("rbAccessProxy")->click();
    EXPECT_TRUE(field<QLineEdit>("edtProxyServer")->isEnabled());
    field<QLineEdit>("edtProxyServer")->setText("proxy.example.org");
    field<QSpinBox>("edtProxyPort")->setValue(3128);
    field<QLineEdit>("edtProxyUsername")->setText("ann");
    field<QLineEdit>("edtProxyPassword")->setText("pr0xy-pw");
    field<QAbstractButton>("chkCreateBackup")->setChecked(true);
    click("btnSave");
    // What Save makes of the choices: "Every week" is stored as 2, Wednesday as 3, the proxy
    // button as 2, and 15:30 as the text "3:30:00 PM". ProxyBypass is not touched by this test, so
    // its value is the one it started with.
    const std::pair<const char*, QVariant> saved[] = {
        {"UpdateURL", "https://updates.example.org/tavistra/"},
        {"Schedule", 2},
        {"CheckDay", 3},
        {"CheckTime", "3:30:00 PM"},
        {"AccessType", 2},
        {"ProxyServer", "proxy.example.org"},
        {"ProxyPort", 3128},
        {"ProxyBypass", "127.0.0.1,"},
        {"ProxyUsername", "ann"},
        {"ProxyPassword", "pr0xy-pw"},
        {"CreateBackup", true},
    };
    // Both sides are compared as text, so a number or flag matches whether it is held as such or
    // as a string, for example 3128 and "3128".
    for (const auto& [name, value] : saved)
        EXPECT_EQ(values.value(name).toString(), value.toString()) << name;

    // Neither change is saved, so Cancel has to bring back the weekly schedule and the proxy from
    // the save above.
    field<QComboBox>("cbSchedule")->setCurrentText("Every day");
    field<QRadioButton>("rbAccessDirect")->click();
    click("btnCancel");
    EXPECT_EQ(field<QComboBox>("cbSchedule")->currentText(), "Every week");
    EXPECT_TRUE(field<QRadioButton>("rbAccessProxy")->isChecked());
    EXPECT_EQ(field<QTimeEdit>("edtCheckTime")->time(), QTime(15, 30));
}

} // namespace
} // namespace tavistra
