// The backup, restore, address book and service load windows: their controls reach the logic and
// show its answers.
#include "fakes.h"
#include "store/contacts.h"
#include "store/preferences.h"
#include "support/ui/zvlistview.h"
#include "support/zvwinrestore.h"
#include "tools/ui/addressbookdialog.h"
#include "tools/ui/copyfileswindow.h"
#include "tools/ui/serviceloaddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

using test::FakeDesktop;
using test::FakePacer;
using test::FakePrompter;

// Focus moves between fields take effect in an active window, so tests that rely on a field being
// left need this and not a plain show(). The wait is there because activation arrives as an event.
void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The name is the object name set on the widget, and T its class or a base of it. The window keeps
// ownership of the result.
template <typename T> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class CopyWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a window is built, so that settings Qt places in the user's configuration
        // folder go to the temporary one.
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
        QDir().mkpath(app() + "/Data");
        QFile file(app() + "/Data/reports.dat");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A known content, so a test can tell whether a restore replaced this file. The text
        // reaches the disk when the QFile is destroyed at the end of the setup.
        file.write("index");
    }
    QString app() const { return root.filePath("Tavistra"); }

    QTemporaryDir root;
    FakePrompter prompter;
    FakeDesktop desktop;
    FakePacer pacer;
    TAppValues values;
};

TEST_F(CopyWindowsTest, BackupRunsFromTheWindowAndRemembersTheFolder) {
    TfrmBackup window(prompter, desktop, pacer, app(), values);
    // Takes the place of the folder dialog, which would wait for a user. The window adds its own
    // sub-folder to the answer: choosing "usb" shows "usb/Backup".
    window.setFolderChooser([&](const QString&) { return root.filePath("usb"); });
    window.show();
    child<QPushButton>(window, "btnBrowse")->click();
    EXPECT_EQ(child<QLineEdit>(window, "edtDir")->text(), root.filePath("usb/Backup"));
    // The whole backup runs inside this click, so its message, its files and the remembered folder
    // can be checked right after it.
    child<QPushButton>(window, "btnBackup")->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "Backup Files");
    EXPECT_EQ(prompter.shown[0].text, "All files backed up successfully.");
    EXPECT_TRUE(QFile::exists(root.filePath("usb/Backup/Data/reports.dat")));
    EXPECT_EQ(values.value("BackupDir").toString(), root.filePath("usb/Backup"));
    EXPECT_GT(pacer.eventRounds, 0) << "the window stays responsive while it copies";
    EXPECT_FALSE(window.isRunning());
}

// Lets events run by clicking "&Close" the first time: a click during the run.
class ClickingPacer : public Pacer {
public:
    void pause(int) override {}
    void processEvents() override {
        // The flag is set before the click, because handling the click may let events run again,
        // and a second click must not follow from here.
        if (close && !clicked && close->isVisible()) {
            clicked = true;
            close->click();
        }
    }
    // Null until the test sets it. The window needs its pacer when it is built, and the button
    // exists only afterwards.
    QPushButton* close = nullptr;
    bool clicked = false;
};

TEST_F(CopyWindowsTest, CloseDuringARunStopsItAndKeepsTheWindow) {
    QDir().mkpath(app() + "/Reports");
    // Three more files to copy, besides the index, so that work is left when the click on Close
    // comes.
    for (int i = 0; i < 3; ++i) {
        QFile file(app() + QString("/Reports/%1.xml").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ClickingPacer clicking;
    TfrmBackup window(prompter, desktop, clicking, app(), values);
    window.show();
    child<QLineEdit>(window, "edtDir")->setText(root.filePath("usb/Backup"));
    clicking.close = child<QPushButton>(window, "btnClose");
    child<QPushButton>(window, "btnBackup")->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Backup cancelled by user.");
    EXPECT_TRUE(window.isVisible()) << "the window waits for the run to end";
    // The same button has two effects: during the run it cancelled the copy, and now that nothing
    // is running it closes the window.
    child<QPushButton>(window, "btnClose")->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CopyWindowsTest, RestoreBrowseRefusesAFolderWithoutItsSubfolders) {
    TfrmRestore window(prompter, desktop, pacer, app(), values);
    window.setFolderChooser([&](const QString&) { return root.filePath("empty"); });
    // Data exists but Reports does not, so the message must name Reports. The text "kept" shows
    // that a refused folder does not reach the field.
    QDir().mkpath(root.filePath("empty/Data"));
    window.show();
    child<QLineEdit>(window, "edtDir")->setText("kept");
    child<QPushButton>(window, "btnBrowse")->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text,
              "Backup sub-directory does not exist:\r\n" + root.filePath("empty/Reports"));
    EXPECT_EQ(child<QLineEdit>(window, "edtDir")->text(), "kept");
}

TEST_F(CopyWindowsTest, RestoringABackupWithoutAListAsksFirst) {
    const QString backup = root.filePath("usb/Backup");
    for (const char* name : {"Data", "Reports", "Templates"})
        QDir().mkpath(backup + "/" + name);
    QFile old(backup + "/Data/reports.dat");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an old backup's index");
    // Closed explicitly, because the object lives until the end of the test and the restore must
    // find the text on disk, not in its buffer.
    old.close();
    TfrmRestore window(prompter, desktop, pacer, app(), values);
    window.show();
    // No has to come first: it must leave "index" in place, and the Yes after it overwrites that
    // text with the old backup's.
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        prompter.shown.clear();
        // The first Yes answers the question that comes before the one about the missing list. The
        // second answer is the one under test, hence the look at index 1 below.
        prompter.answer({PromptAnswer::Yes, answer});
        child<QLineEdit>(window, "edtDir")->setText(backup);
        child<QPushButton>(window, "btnRestore")->click();
        ASSERT_GE(prompter.shown.size(), 2);
        EXPECT_EQ(prompter.shown[1].text,
                  "This backup has no list of its files (it was made by an older version), so it cannot be "
                  "checked for missing or damaged files.\r\nRestore it anyway?");
        QFile index(app() + "/Data/reports.dat");
        ASSERT_TRUE(index.open(QIODevice::ReadOnly));
        EXPECT_EQ(index.readAll(), answer == PromptAnswer::Yes ? "an old backup's index" : "index");
    }
}

class AddressBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = TzvConfig::master();
        // The first contact has a display name that is not "Ann Lee" and a state the list does not
        // offer, so any needless rewrite of either shows. The second has a display name and
        // nothing else.
        TzvContacts::TItem& stored = contacts.add();
        stored.FirstName = "Ann";
        stored.LastName = "Lee";
        stored.DisplayName = "Annie at the office";
        stored.Category = "Real Estate Agents";
        stored.State = "Atlantis";
        contacts.add().DisplayName = "Zed";
    }
    QString file() const { return dir.filePath("contacts.dat"); }

    QTemporaryDir dir;
    TzvConfig config;
    TzvContacts contacts;
    FakePrompter prompter;
    FakeDesktop desktop;
};

TEST_F(AddressBookTest, LeavingFieldsKeepsHandTypedNamesAndUnlistedStates) {
    TfrmAddrBook book(contacts, file(), config, prompter, desktop);
    showActive(book);
    ASSERT_EQ(book.currentContact(), 0);
    auto* state = child<QComboBox>(book, "edtState");
    EXPECT_EQ(state->currentText(), "Atlantis");
    auto* first = child<QLineEdit>(book, "edtFirstName");
    first->setFocus();
    // Leaving the first name without a change must not rebuild the display name, which would turn
    // "Annie at the office" into "Ann Lee".
    state->setFocus(); // leaves the first name unchanged
    child<QLineEdit>(book, "edtCity")->setFocus();
    EXPECT_EQ(contacts.item(0).DisplayName, "Annie at the office");
    EXPECT_EQ(contacts.item(0).State, "Atlantis");

    first->setFocus();
    first->setText("Anne");
    // click() does not move the focus, so the first name is still being edited here. Closing has
    // to take over the pending text before it saves, or "Anne" would be lost.
    child<QPushButton>(book, "btnClose")->click();
    EXPECT_EQ(contacts.item(0).DisplayName, "Anne Lee");
    EXPECT_EQ(book.list()->rows().text(0, 0), "Anne Lee");
    // Read into a separate object, so the comparison shows what is in the file and not what is in
    // memory.
    TzvContacts reread;
    reread.loadFromFile(file());
    EXPECT_EQ(reread.Items, contacts.Items) << "closing saved the store";
}

TEST_F(AddressBookTest, FilterAddAndDelete) {
    TfrmAddrBook book(contacts, file(), config, prompter, desktop);
    book.show();
    // Neither contact is a client, so the list is empty and there is no current contact, given as
    // -1.
    child<QComboBox>(book, "edtSelectCategory")->setCurrentText("Clients");
    EXPECT_EQ(book.list()->rowCount(), 0);
    EXPECT_EQ(book.currentContact(), -1);
    child<QPushButton>(book, "btnAddContact")->click();
    EXPECT_EQ(book.list()->rowCount(), 1) << "the new General contact stays until the next refresh";
    EXPECT_EQ(contacts.item(2).DisplayName, "New Contact");
    EXPECT_EQ(contacts.item(2).Country, config.text(u"DefaultCountry"));

    child<QComboBox>(book, "edtSelectCategory")->setCurrentText("All");
    // With all three contacts listed, row 2 is the last. Deleting it leaves rows 0 and 1, and the
    // selection moves up to 1.
    book.list()->selectRow(2);
    child<QPushButton>(book, "btnDeleteContact")->click();
    // The two spaces at the end belong to the text. No answer was queued, so the deletion checked
    // next rests on the fake's own default answer.
    EXPECT_EQ(prompter.shown.last().text, "Are you sure you want to delete this contact?  ");
    EXPECT_EQ(book.list()->rowCount(), 2);
    EXPECT_EQ(book.list()->selectedRow(), 1) << "the new last row";
}

TEST_F(AddressBookTest, AWriteErrorKeepsTheWindowOpen) {
    // The folder "missing" is not created, so the file cannot be written. Close must then report
    // the error and keep the window, with the contacts still in it.
    TfrmAddrBook book(contacts, dir.filePath("missing/contacts.dat"), config, prompter, desktop);
    book.show();
    child<QPushButton>(book, "btnClose")->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "Address Book");
    EXPECT_TRUE(book.isVisible());
}

TEST_F(AddressBookTest, PhoneFieldsTakePhoneKeysAndEditingKeys) {
    TfrmAddrBook book(contacts, file(), config, prompter, desktop);
    book.show();
    auto* phone = child<QLineEdit>(book, "edtPhone");
    phone->setFocus();
    // The x is dropped, giving "(613) 55", and Backspace then removes one 5. A filter that looked
    // at printable characters alone would block that key.
    QTest::keyClicks(phone, "(613) x55");
    QTest::keyClick(phone, Qt::Key_Backspace);
    EXPECT_EQ(phone->text(), "(613) 5");
    auto* zip = child<QLineEdit>(book, "edtZip");
    QTest::keyClicks(zip, "k1a");
    EXPECT_EQ(zip->text(), "K1A");
}

TEST(ServiceLoadWindow, CalculateShowsTheTotalAndEmptyFieldsBecomeZero) {
    FakePrompter prompter;
    FakeDesktop desktop;
    TfrmServiceLoad window(prompter, desktop);
    showActive(window);
    auto* area = child<QLineEdit>(window, "edtSquareFootage");
    area->setFocus();
    // The field starts with "1000". The letter is refused and the 5 is added at the end, giving
    // "10005".
    QTest::keyClicks(area, "a5");
    EXPECT_EQ(area->text(), "10005");
    area->clear();
    // Moving the focus away is what replaces the empty text with "0", which is why the window has
    // to be active.
    child<QLineEdit>(window, "edtSauna")->setFocus();
    EXPECT_EQ(area->text(), "0");
    area->setText("1500");
    for (const char* box : {"edtStove", "edtDryer", "edtWater"})
        child<QCheckBox>(window, box)->setChecked(true);
    child<QPushButton>(window, "btnCalculate")->click();
    // A fraction is no valid area. The calculation's error must reach the user as a second
    // message, not leave the click as an exception.
    area->setText("1.5");
    child<QPushButton>(window, "btnCalculate")->click();
    ASSERT_EQ(prompter.shown.size(), 2);
    // The same inputs as in the calculation's own test: 13750 W / 240 = 57.29, shown as 57.3.
    EXPECT_EQ(prompter.shown[0].text, "Total of house load is 57.3 amps.");
    EXPECT_EQ(prompter.shown[0].caption, "Tavistra");
    EXPECT_EQ(prompter.shown[1].text, "'1.5' is not a valid integer value");
}

} // namespace
} // namespace tavistra
