/*
 * Types into the company dialog, presses one of its buttons and compares what comes out. The
 * dialog works on the fixture's own preferences object and on a file in a temporary folder, so a
 * result is checked twice: in memory, and in a second object loaded from that file. Message boxes
 * go to a fake prompter, whose list must stay empty after a good save.
 */
#include "fakes.h"
#include "store/preferences.h"
#include "tools/ui/companydialog.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class CompanyDialogTest : public ::testing::Test {
protected:
    CompanyDialogTest() { store = TzvConfig::master(); }
    QString configFile() const { return data.filePath("config.dat"); }
    TzvConfig stored() const {
        TzvConfig read;
        read.loadFromFile(configFile());
        return read;
    }
    // Sends single key events instead of setting the text, so the field's own key handling takes
    // part. The field is cleared first, because text it already shows would otherwise stay in
    // front of the typed text.
    void type(TfrmCompany& dialog, const char* field, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void click(TfrmCompany& dialog, const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    QTemporaryDir data;
    TzvConfig store;
    test::FakePrompter prompter;
};

TEST_F(CompanyDialogTest, SaveFillsTheCompanyPreferencesAndWritesThem) {
    TfrmCompany dialog(store, configFile(), prompter);
    const std::pair<const char*, const char*> typed[] = {
        {"edtCompany", "Keystone Home Inspections"},
        {"edtAddr1", "12 Elm Street"},
        {"edtCity", "Kingston"},
        {"edtState", "Ontario"},
        {"edtZip", "k7l 3n6"},
        {"edtPhone", "(613) 555-0101"},
        {"edtEmail", "office@keystone.example"},
        {"edtWebsite", "https://keystone.example"},
    };
    for (const auto& [field, text] : typed)
        type(dialog, field, QString::fromLatin1(text));
    click(dialog, "btnSave");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The in-memory and the reloaded preferences must pass the same checks. The zip shows a
    // conversion on the way: "k7l 3n6" is typed and "K7L 3N6" is stored.
    for (const TzvConfig& preferences : {store, stored()}) {
        EXPECT_EQ(preferences.text(Pref::CompanyName), "Keystone Home Inspections");
        EXPECT_EQ(preferences.text(Pref::Address1), "12 Elm Street");
        EXPECT_EQ(preferences.text(Pref::Address2), "");
        EXPECT_EQ(preferences.text(Pref::City), "Kingston");
        EXPECT_EQ(preferences.text(Pref::Zip), "K7L 3N6");
        EXPECT_EQ(preferences.text(Pref::Phone), "(613) 555-0101");
        EXPECT_EQ(preferences.text(Pref::Email), "office@keystone.example");
        EXPECT_EQ(preferences.text(Pref::Website), "https://keystone.example");
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(CompanyDialogTest, SkippingKeepsThePreferencesAndStillWritesTheFileSoItAsksOnce) {
    TfrmCompany dialog(store, configFile(), prompter);
    type(dialog, "edtCompany", "Typed then skipped");
    click(dialog, "btnSkip");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(store.text(Pref::CompanyName), TzvConfig::master().text(Pref::CompanyName));
    // Asserted before the file is read, so a file that was not written shows up as that and not as
    // a wrong name.
    ASSERT_TRUE(QFile::exists(configFile()));
    EXPECT_EQ(stored().text(Pref::CompanyName), TzvConfig::master().text(Pref::CompanyName));
}

} // namespace
} // namespace tavistra
