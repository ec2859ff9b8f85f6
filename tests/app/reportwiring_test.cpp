/*
 * Drives the main window's report commands from end to end: booking, editing, saving, creating,
 * viewing and modifying a report. Each test runs a command on the form, answers the dialog it
 * opens through a timer set beforehand, and then looks at the session, the pages and the files in
 * the report folder. Edits go first to a temporary copy, general.~xml, and reach general.xml on a
 * save. Prompts and desktop calls are recorded by fakes, so messages and opened files can be
 * checked without a user.
 */
#include "app/ui/mainwindow.h"
#include "app/ui/reportwiring.h"
#include "app/ui/toolswiring.h"
#include "editor/ui/clientpage.h"
#include "editor/ui/finishpage.h"
#include "editor/ui/inspectiondialog.h"
#include "editor/ui/sitepage.h"
#include "fakes.h"
#include "output/ui/reportprogress.h"
#include "store/contacts.h"
#include "store/preferences.h"
#include "store/reportsession.h"
#include "support/registry.h"
#include "support/ui/zvcontrols.h"
#include "testpaths.h"
#include "tools/ui/configuredialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Holds a form with its ReportWiring over a scratch data folder. SetUp builds them after the
// preferences are set, so every test starts with the same settings and no report.
class ReportWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(appData.isValid());
        openRegistryKey(QStringLiteral("Software\\Orlenwick\\Tavistra\\Main"))->remove(QString());
        // config is a reference into the workspace, so this assignment replaces the preferences
        // the form will use, not a local copy.
        config = TzvConfig::master();
        config.setText(u"CompanyName", "Keystone Inspections");
        form = std::make_unique<TForm1>(workspace);
        commands = new ReportWiring(*form, workspace);
    }

    // Returns as soon as the pending change is in the temporary copy.
    void waitForTemporaryCopy() {
        // The spy must be in place before the signal is sent, because it only sees later ones.
        // wait() runs the event loop meanwhile, so the delayed write can happen, and gives false
        // after ten seconds.
        QSignalSpy written(commands, &ReportWiring::temporaryCopyWritten);
        ASSERT_TRUE(written.wait(10000));
    }

    // Runs `work` on the next modal dialog that opens.
    static void whenModal(std::function<void(QWidget*)> work) {
        // A zero timer runs at the next turn of the event loop, which is the modal dialog's own
        // loop once the command opens it. So call this before the command; work is captured by
        // value because this function has returned by then.
        QTimer::singleShot(0, [work] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            work(dialog);
        });
    }
    static void setText(QWidget* dialog, const char* name, const QString& text) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
        // A failed assertion here ends only this helper. The test is marked as failed, but the
        // caller goes on with its next line.
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }
    static void click(QWidget* dialog, const char* name) {
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Books the same inspection each time and returns its number. runCommand() comes back only
    // after the queued work has pressed Finish and the dialog has closed, so the session can be
    // read straight away.
    QString bookReport() {
        whenModal([](QWidget* dialog) {
            setText(dialog, "edtFirstName1", "Jane");
            setText(dialog, "edtLastName1", "Roe");
            setText(dialog, "edtPhone", "555-0101");
            setText(dialog, "edtSiteAddr1", "12 Elm St");
            setText(dialog, "edtSiteCity", "Kingston");
            click(dialog, "btnFinish");
        });
        form->runCommand(Command::NewReport);
        return form->session().reportNo();
    }
    QString reportFile(const QString& name) const {
        return QDir(form->session().reportFolder()).filePath(name);
    }
    static QByteArray readBytes(const QString& path) {
        QFile file(path);
        // A file that can't be opened reads as empty, so a search in it finds nothing and the test
        // fails at its own check.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int callsOf(const char* what) const {
        int count = 0;
        for (const auto& call : desktop.calls)
            count += call.what == what;
        return count;
    }

    QTemporaryDir appData;
    DataFolders folders{appData.path(), test::resourcesDir()};
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    Workspace workspace{folders, prompter, desktop, pacer};
    TzvConfig& config = workspace.preferences();
    // Declared after the workspace and the fakes it works with, so it is destroyed before them.
    std::unique_ptr<TForm1> form;
    ReportWiring* commands = nullptr;
};

TEST_F(ReportWiringTest, NewReportBooksTheInspectionAndShowsIt) {
    const QString reportNo = bookReport();
    // The number is the prefix followed by six digits, counted from 1 in a fresh data folder.
    EXPECT_EQ(reportNo, "RPT000001");
    EXPECT_TRUE(form->session().isReportOpen());
    EXPECT_EQ(form->inspections().count(), 1);
    EXPECT_EQ(form->currentLink(), 2) << "the Client page";
    EXPECT_EQ(commands->clientPage().findChild<QLabel*>("lblClient1")->text(), "Mr. Jane Roe");
    EXPECT_TRUE(QFileInfo::exists(reportFile("general.xml")));
    // A booking that goes well shows no message.
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(ReportWiringTest, SitePageChangesReachTheTemporaryCopyAndSaveRemovesIt) {
    bookReport();
    commands->sitePage().findChild<TzvComboBox*>("edtClimate")->setEditText("Raining");
    // The copy is written after a delay, not with the edit itself, so it can't be there yet.
    EXPECT_FALSE(QFileInfo::exists(reportFile("general.~xml")));
    waitForTemporaryCopy();
    ASSERT_TRUE(QFileInfo::exists(reportFile("general.~xml")));
    XmlDocument copy;
    copy.load(reportFile("general.~xml"));
    // The copy is read back from the disk, so this tests what a recovery would find and not the
    // document in memory.
    EXPECT_EQ(GeneralInfo(copy).site("Climate"), "Raining");

    form->runCommand(Command::Save);
    EXPECT_FALSE(QFileInfo::exists(reportFile("general.~xml")));
    // A write still waiting after the save would bring the copy back later, so the save has to
    // cancel it as well as remove the file.
    EXPECT_FALSE(commands->copyPending());
    EXPECT_FALSE(QFileInfo::exists(reportFile("general.~xml"))) << "no copy is left behind a save";
    EXPECT_EQ(prompter.texts(), QStringList({"Report saved successfully."}));
}

TEST_F(ReportWiringTest, CreateReportMarksItCompletedAndViewOpensIt) {
    // With no report open, both creating and viewing end in a message, each under its own caption.
    form->runCommand(Command::CreateHtmlReport);
    EXPECT_EQ(prompter.texts(), QStringList({"There is no report selected."}));
    EXPECT_EQ(prompter.shown[0].caption, "Create Report");
    form->runCommand(Command::ViewFinishedReport);
    EXPECT_EQ(prompter.shown.last().text, "Cannot file report.  ");
    EXPECT_EQ(prompter.shown.last().caption, "View Report");
    // Emptied here so that the last line of the test sees only the messages that came after the
    // booking.
    prompter.shown.clear();

    const QString reportNo = bookReport();
    form->runCommand(Command::CreateRtfReport);
    EXPECT_TRUE(QFileInfo::exists(reportFile("Report/report.rtf")));
    EXPECT_TRUE(form->finishedWorkText().startsWith("Report written to " + reportFile("Report/report.rtf")))
        << form->finishedWorkText().toStdString();
    // Completion is kept in two places, the inspections list and the report's general document,
    // and creating a report must set both.
    EXPECT_TRUE(form->inspections().find(reportNo)->Completed);
    EXPECT_EQ(GeneralInfo(form->documents().general()).root().childValue("Completed"), "Yes");
    EXPECT_TRUE(form->session().finishedReportAvailable());

    // Forgets earlier desktop calls, so that a size of 1 means the view command opened exactly one
    // file.
    desktop.calls.clear();
    form->runCommand(Command::ViewFinishedReport);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_TRUE(desktop.calls[0].target.endsWith("Report/report.rtf"));

    // Now both report.rtf and index-1.html exist, which makes the next view a real choice between
    // them.
    form->runCommand(Command::CreateHtmlReport);
    desktop.calls.clear();
    form->runCommand(Command::ViewFinishedReport);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_TRUE(desktop.calls[0].target.endsWith("Report/index-1.html")) << "the HTML report is preferred";
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join('|').toStdString();
}

TEST_F(ReportWiringTest, ModifyRewritesTheBooking) {
    const QString reportNo = bookReport();
    // Leaves an unsaved edit and its temporary copy behind, so Modify has to deal with a copy that
    // is older than the booking it is about to write.
    commands->sitePage().findChild<TzvComboBox*>("edtClimate")->setEditText("Raining");
    waitForTemporaryCopy();
    ASSERT_TRUE(QFileInfo::exists(reportFile("general.~xml")));
    whenModal([](QWidget* dialog) {
        setText(dialog, "edtSiteCity", "Belleville");
        click(dialog, "btnFinish");
    });
    // The button opens the booking dialog, so the click blocks until the work queued above has
    // changed the city and pressed Finish.
    QTest::mouseClick(commands->clientPage().findChild<QPushButton*>("zvButton1"), Qt::LeftButton);
    EXPECT_EQ(form->inspections().find(reportNo)->InspectionCity, "Belleville");
    EXPECT_EQ(commands->sitePage().findChild<QLabel*>("lblSiteCityProv")->text(), "Belleville, Ontario");
    // General.xml is checked on the disk: Modify writes the booking by itself, with no Save
    // command in between.
    XmlDocument saved;
    saved.load(reportFile("general.xml"));
    EXPECT_EQ(GeneralInfo(saved).siteAddress().childValue("City"), "Belleville");
    XmlDocument copy;
    copy.load(reportFile("general.~xml"));
    EXPECT_EQ(GeneralInfo(copy).siteAddress().childValue("City"), "Belleville")
        << "the copy offered for recovery is no older than general.xml";
}

TEST_F(ReportWiringTest, TextBeingTypedReachesTheReportFromTheToolBar) {
    form->resize(1280, 800);
    form->show(); // the first show clears the pages: it comes before the booking, as in a run
    bookReport();
    form->followLink(Navigation::kFinish);
    auto* summary = commands->finishPage().findChild<TzvMemo*>("edtSummaryMemo");
    // The text is left in a field that still has the focus. Triggering an action doesn't move the
    // focus, so the usual commit on leaving the field can't be relied on.
    summary->setFocus();
    summary->insertPlainText("Roof needs work soon");
    ASSERT_EQ(summary->toPlainText(), "Roof needs work soon");
    QAction* html = form->commandAction("tbHTML");
    ASSERT_TRUE(html->isEnabled());
    // commandStarting is announced once for the command. The check after it shows that the typed
    // text had reached the document by the time the command was done.
    QSignalSpy starting(form.get(), &TForm1::commandStarting);
    html->trigger();
    EXPECT_EQ(starting.count(), 1);
    EXPECT_EQ(GeneralInfo(form->documents().general()).summary().childValue("Comments"),
              "Roof needs work soon");
    // The HTML report may have several pages and the summary may be on any of them, so one page
    // with the text is enough.
    bool inReport = false;
    const QDir report(reportFile("Report"));
    for (const QString& page : report.entryList({"*.html"}))
        inReport = inReport || readBytes(report.filePath(page)).contains("Roof needs work soon");
    EXPECT_TRUE(inReport);
}

TEST_F(ReportWiringTest, ClosingAnInactiveWindowKeepsTheTextBeingTyped) {
    // With AutoSave on, closing is expected to write the report, so general.xml can be checked
    // without a Save command.
    config.setFlag(Pref::AutoSave, true);
    bookReport();
    // The window is not active: leaving the field takes no focus from it.
    commands->clientPage().findChild<TzvMemo*>("edtGeneralComments")->insertPlainText("Wet basement");
    form->close();
    // Loaded from the file after the close, so the text must have gone from the field through the
    // document to the disk.
    XmlDocument saved;
    saved.load(reportFile("general.xml"));
    EXPECT_EQ(GeneralInfo(saved).site("Comments"), "Wet basement");
}

TEST_F(ReportWiringTest, PreferencesSaveReachesTheStore) {
    whenModal([](QWidget* dialog) {
        setText(dialog, "edtReportPrefix", "KI-");
        click(dialog, "btnSave");
    });
    form->runCommand(Command::Preferences);
    EXPECT_EQ(config.text(u"ReportPrefix"), "KI-");
    // The new prefix must count for the next booking, not just be stored: "KI-" and the first
    // number give KI-000001.
    EXPECT_EQ(bookReport(), "KI-000001");
}

TEST_F(ReportWiringTest, TheSetupListsOfferTheContactsStoredAtStartUp) {
    // The data folders must exist before contacts.dat can be saved into them.
    folders.create();
    TzvContacts stored;
    // One contact in each of three categories: two that have lists of their own in the dialog, and
    // Plumbers, which has none and should turn up only in the general lists.
    const std::pair<const char*, const char*> people[] = {{"Real Estate Agents", "Ann Agent"},
                                                          {"Home Inspectors", "Ivan Inspector"},
                                                          {"Plumbers", "Pat Plumber"}};
    for (const auto& [category, name] : people) {
        auto& contact = stored.add();
        contact.Category = category;
        contact.DisplayName = name;
    }
    stored.saveToFile(folders.contactsFile());
    new ToolsWiring(*form, *commands,
                    workspace); // as the program starts: the address book loads contacts.dat

    QMap<QString, QStringList> lists;
    // lists may be captured by reference, as the dialog opens and closes within runCommand() below
    // while lists is still alive.
    whenModal([&lists](QWidget* dialog) {
        for (const char* name :
             {"edtSellerAgent", "edtBuyerAgent", "edtInspector", "edtReferredBy", "edtBookedBy"}) {
            auto* list = dialog->findChild<QComboBox*>(QLatin1String(name));
            ASSERT_NE(list, nullptr) << name;
            for (int i = 0; i < list->count(); ++i)
                lists[QLatin1String(name)] << list->itemText(i);
        }
        // Leaves the dialog without booking; the lists have been copied out by then.
        static_cast<QDialog*>(dialog)->reject();
    });
    form->runCommand(Command::NewReport);
    // The agent lists take only Real Estate Agents and the inspector list only Home Inspectors.
    // The whole lists are compared, so a blank or extra entry would fail too.
    EXPECT_EQ(lists["edtSellerAgent"], QStringList{"Ann Agent"});
    EXPECT_EQ(lists["edtBuyerAgent"], QStringList{"Ann Agent"});
    EXPECT_EQ(lists["edtInspector"], QStringList{"Ivan Inspector"});
    const QStringList everyone{"Ann Agent", "Ivan Inspector", "Pat Plumber"};
    // Referred By and Booked By offer every contact whatever its category, so the plumber appears
    // here.
    EXPECT_EQ(lists["edtReferredBy"], everyone);
    EXPECT_EQ(lists["edtBookedBy"], everyone);
}

} // namespace
} // namespace tavistra
