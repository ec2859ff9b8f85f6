/*
 * Exercises the main window as a whole: navigation, menu styles, the report list on the Home page,
 * enabling of commands, stored settings, and starting with missing or damaged data. The fixture
 * gives each test an empty settings key, a temporary data folder and fakes that record prompts and
 * desktop calls. Tests put settings or files in place first, then build the window, because it
 * reads them while being built or shown. Those about persistence close one window, check what was
 * stored and often open a second one on the same workspace.
 */
#include "app/menustyles.h"
#include "app/ui/mainwindow.h"
#include "app/ui/navigationpane.h"
#include "app/ui/updatewiring.h"
#include "fakes.h"
#include "store/mainvalues.h"
#include "store/preferences.h"
#include "store/reportsession.h"
#include "support/registry.h"
#include "support/ui/zvlistview.h"
#include "testpaths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // The settings key lives outside the temporary folder, so it has to be emptied here; otherwise
    // values stored by one test would reach the next.
    void SetUp() override {
        ASSERT_TRUE(appData.isValid());
        registry()->remove(QString()); // a first run: no stored values
        config = TzvConfig::master();
    }

    // Builds a fresh object on each call, but with the same two paths, so files written through
    // one are seen through another.
    DataFolders folders() const { return DataFolders(appData.path(), test::resourcesDir()); }
    std::unique_ptr<TForm1> window() { return std::make_unique<TForm1>(workspace); }
    // The fixed size keeps layout checks repeatable: splitter sizes, column widths and sampled
    // pixels depend on it.
    std::unique_ptr<TForm1> shownWindow() {
        auto form = window();
        form->resize(1280, 800);
        form->show();
        return form;
    }
    static std::unique_ptr<QSettings> registry() { return openRegistryKey(mainWindowRegKey()); }

    // Finds a child by type and object name. A wrong name is recorded as a failure that names it,
    // then null is returned; the helpers below use the result directly, so they need names that
    // exist.
    template <typename T> static T* child(const QWidget& form, const char* name) {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Triggers the action without opening its menu. Qt ignores a trigger on a disabled action, so
    // the command must be enabled at that moment.
    static void trigger(const QWidget& form, const char* action) { child<QAction>(form, action)->trigger(); }
    // Sends a real mouse click, so the button has to be enabled and belong to a shown window.
    static void click(const QWidget& form, const char* button) {
        QTest::mouseClick(child<QAbstractButton>(form, button), Qt::LeftButton);
    }
    static QString caption(const QWidget& form) { return child<QLabel>(form, "hdrCaption")->text(); }
    static QString currentPage(const QWidget& form) {
        return child<QStackedWidget>(form, "pcMain")->currentWidget()->objectName();
    }

    // Writes just the index and makes no folders for the reports it lists, so trying to open one
    // of them reports a missing directory. Call it before the window is built. The client is Ann
    // Lee in every record; only number, date and completion differ.
    void writeIndex(const std::vector<std::tuple<QString, QString, bool>>& records) {
        folders().create();
        TInspections index;
        for (const auto& [reportNo, date, completed] : records) {
            TInspections::TItem& item = index.add();
            item.ReportNo = reportNo;
            item.InspectDate = date;
            item.Completed = completed;
            item.FirstName1 = QStringLiteral("Ann");
            item.LastName1 = QStringLiteral("Lee");
        }
        index.saveToFile(folders().reportsFile());
    }

    QTemporaryDir appData;
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    // Needs appData and the three fakes, which are therefore declared above it. The config below
    // is a reference into this workspace, so a change through it is what a window built later
    // sees.
    Workspace workspace{folders(), prompter, desktop, pacer};
    TzvConfig& config = workspace.preferences();
};

// Reads one column from top to bottom as displayed, so the result reflects the current filter and
// sort.
QStringList column(const TzvListView& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.rows().text(row, column);
    return texts;
}

// Clicks the middle of the section, away from its edges, where a press would start resizing the
// column. The position is taken in viewport coordinates, so it stays right if the list is scrolled
// sideways.
void clickHeader(TzvListView& list, int column) {
    QHeaderView* header = list.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
}

TEST_F(MainWindowTest, EveryControlCarriesItsNameAndCaption) {
    const auto form = shownWindow();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavistra"));
    for (const CommandControl& control : commandControls()) {
        QObject* object = form->findChild<QObject*>(control.objectName);
        ASSERT_NE(object, nullptr) << control.objectName.toStdString();
        // A control is either an action, for menus and toolbar, or a button on a page. Both must
        // show the table's caption unchanged, padding included.
        if (auto* action = qobject_cast<QAction*>(object)) {
            EXPECT_EQ(action->text(), control.caption) << control.objectName.toStdString();
        } else {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(object)->text(), control.caption)
                << control.objectName.toStdString();
        }
    }
    // Names that are not in the command table but that other code and these tests look up.
    // Renaming a widget breaks those lookups without a compile error, and this list catches it.
    for (const char* name : {"mbMain",
                             "tbMain",
                             "pnlNavigation",
                             "hdrNavigation",
                             "grpGeneral",
                             "grpInspection",
                             "grpReport",
                             "hdrCaption",
                             "pcMain",
                             "psHome",
                             "psClient",
                             "psSite",
                             "psInspect",
                             "psDocuments",
                             "psReport",
                             "lblCategories",
                             "pnlButtons",
                             "btnPrevious",
                             "btnNext",
                             "sbMain",
                             "sbPanel1",
                             "sbPanel2",
                             "sbPanel3",
                             "lvReports",
                             "rbUpcomingReports",
                             "rbCompletedReports",
                             "rbAllReports",
                             "mnuFile",
                             "mnuView",
                             "mnuTools",
                             "mnuHelp",
                             "mnuReopen",
                             "mnuMenuStyle",
                             "puMoveItem"})
        EXPECT_NE(form->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    for (int link = Navigation::kFirstLink; link <= Navigation::kLastLink; ++link)
        EXPECT_EQ(form->findChild<QToolButton*>(NavigationPane::linkObjectName(link))->text(),
                  Navigation::link(link).caption);
    EXPECT_EQ(child<QToolBar>(*form, "tbMain")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(child<QAction>(*form, "mnuSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(child<QStackedWidget>(*form, "pcMain")->count(), kMainPageCount);
}

// Next and Previous follow one sequence across the link groups: from Site, the last General link
// visited here, Next goes on to Roofing under Inspection, and Previous from Documents goes back to
// Interior. The two ends, Home and Finish, disable the button that would leave the sequence.
TEST_F(MainWindowTest, NextAndPreviousWalkTheLinks) {
    const auto form = shownWindow();
    EXPECT_EQ(caption(*form), QStringLiteral("General: Home"));
    EXPECT_FALSE(child<QPushButton>(*form, "btnPrevious")->isEnabled());

    click(*form, "lnkClient");
    click(*form, "btnNext");
    EXPECT_EQ(caption(*form), QStringLiteral("General: Site"));
    EXPECT_EQ(currentPage(*form), QStringLiteral("psSite"));
    click(*form, "btnNext");
    EXPECT_EQ(caption(*form), QStringLiteral("Inspection: Roofing"));
    // Inspection sections share one page. The header caption and the categories label tell them
    // apart, so both are checked along with the page name.
    EXPECT_EQ(currentPage(*form), QStringLiteral("psInspect"));
    EXPECT_EQ(child<QLabel>(*form, "lblCategories")->text(), QStringLiteral("Categories - Roofing"));
    // The current link is bold, and the one left behind must lose its bold font.
    EXPECT_TRUE(child<QToolButton>(*form, "lnkRoofing")->font().bold());
    EXPECT_FALSE(child<QToolButton>(*form, "lnkSite")->font().bold());

    click(*form, "lnkDocuments");
    EXPECT_EQ(currentPage(*form), QStringLiteral("psDocuments"));
    click(*form, "btnPrevious");
    EXPECT_EQ(caption(*form), QStringLiteral("Inspection: Interior"));
    EXPECT_EQ(child<QLabel>(*form, "lblCategories")->text(), QStringLiteral("Categories - Interior"));

    click(*form, "lnkFinish");
    EXPECT_EQ(currentPage(*form), QStringLiteral("psReport"));
    EXPECT_FALSE(child<QPushButton>(*form, "btnNext")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*form, "btnPrevious")->isEnabled());
    click(*form, "lnkHome");
    EXPECT_FALSE(child<QPushButton>(*form, "btnPrevious")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*form, "btnNext")->isEnabled());
}

// The first window lives in its own block so that it is closed and destroyed before the second
// reads the settings.
TEST_F(MainWindowTest, HiddenPaneAndStatusBarStayHiddenWithTheirWidthAfterRestart) {
    {
        const auto form = shownWindow();
        // The width is set while the pane is visible. It must be remembered apart from the
        // splitter, which gives a hidden pane no space.
        form->setNavigationPaneWidth(230);
        trigger(*form, "mnuNavigationPane");
        trigger(*form, "mnuStatusBar");
        EXPECT_FALSE(child<QWidget>(*form, "pnlNavigation")->isVisible());
        EXPECT_FALSE(form->statusBar()->isVisible());
        form->close();
    }
    // Switches are stored as the words "True" and "False", and the width as plain digits.
    EXPECT_EQ(registry()->value("ViewNavPane").toString(), QStringLiteral("False"));
    EXPECT_EQ(registry()->value("NavPaneWidth").toString(), QStringLiteral("230"));

    const auto form = shownWindow();
    EXPECT_FALSE(child<QWidget>(*form, "pnlNavigation")->isVisible());
    EXPECT_FALSE(child<QAction>(*form, "mnuNavigationPane")->isChecked());
    EXPECT_FALSE(form->statusBar()->isVisible());
    EXPECT_FALSE(child<QAction>(*form, "mnuStatusBar")->isChecked());
    // The pane is still hidden here, so this is the remembered width; the splitter takes it up
    // once the pane is shown again.
    EXPECT_EQ(form->navigationPaneWidth(), 230);

    form->resize(1600, 900); // room for the Finish page's button row beside the wide pane
    trigger(*form, "mnuNavigationPane");
    EXPECT_TRUE(child<QWidget>(*form, "pnlNavigation")->isVisible());
    EXPECT_EQ(child<QSplitter>(*form, "splNavigation")->sizes().value(0), 230);
}

TEST_F(MainWindowTest, TheStoredPaneWidthIsRestoredAsStoredWithinTheWindow) {
    // Even narrow widths such as 40 are used as stored, without being raised to a minimum.
    for (const int stored : {40, 80, 119, 150}) {
        SCOPED_TRACE(stored);
        registry()->setValue("NavPaneWidth", stored);
        const auto form = shownWindow();
        EXPECT_EQ(form->navigationPaneWidth(), stored);
        EXPECT_EQ(child<QSplitter>(*form, "splNavigation")->sizes().value(0), stored);
    }
    // Far wider than the 1280-pixel window. The pane is cut to fit, and the work area beside it
    // must keep some width.
    registry()->setValue("NavPaneWidth", 5000);
    const auto form = shownWindow();
    const QList<int> sizes = child<QSplitter>(*form, "splNavigation")->sizes();
    EXPECT_LT(sizes.value(0), form->width()) << "a width wider than the window is shown within it";
    EXPECT_GT(sizes.value(1), 0);
}

// An unknown name falls back to OfficeAdaptive, and closing replaces it with that style's own
// name. A missing value is a different case: a first run ends with "Default" stored, which is
// XpVista.
TEST_F(MainWindowTest, AnUnknownSkinRestoresOfficeAdaptive) {
    registry()->setValue("Skin", "Luna");
    const auto form = shownWindow();
    EXPECT_EQ(form->menuStyle(), MenuStyle::OfficeAdaptive);
    EXPECT_TRUE(child<QAction>(*form, "mnuStyleOfficeAdaptive")->isChecked());
    EXPECT_FALSE(child<QAction>(*form, "mnuStyleXPVista")->isChecked());
    form->close();
    EXPECT_EQ(registry()->value("Skin").toString(), QStringLiteral("Office11Adaptive"));
}

// Each row goes through a full cycle: pick the style from the menu, see it applied, close, check
// the stored name, and open a second window that must come up in the same style. The stored names
// differ from the menu wording, and "Default" stands for XpVista.
TEST_F(MainWindowTest, EachMenuStyleIsCheckedAppliedAndKept) {
    const std::tuple<const char*, MenuStyle, const char*> table[] = {
        {"mnuStyleOfficeXP", MenuStyle::OfficeXp, "OfficeXP"},
        {"mnuStyleOffice2003", MenuStyle::Office2003, "Office2003"},
        {"mnuStyleOfficeAdaptive", MenuStyle::OfficeAdaptive, "Office11Adaptive"},
        {"mnuStyleXPVista", MenuStyle::XpVista, "Default"},
    };
    for (const auto& [action, style, skin] : table) {
        {
            const auto form = shownWindow();
            trigger(*form, action);
            EXPECT_EQ(form->menuStyle(), style) << action;
            // Computed from the same palette the window uses, so the test holds under light and
            // dark desktops alike.
            const QColor workArea = panelColors(style, QGuiApplication::palette()).workArea;
            // an empty spot of the Home page, right of its title
            auto* work = child<QWidget>(*form, "pnlWork");
            EXPECT_EQ(work->grab().toImage().pixelColor(work->width() - 20, 50), workArea) << action;
            // Counting the checked items shows that the previous style lost its mark; looking at
            // the chosen one alone would not.
            int checked = 0;
            for (QAction* item : child<QMenu>(*form, "mnuMenuStyle")->actions())
                checked += item->isChecked() ? 1 : 0;
            EXPECT_EQ(checked, 1) << action;
            form->close();
        }
        EXPECT_EQ(registry()->value("Skin").toString(), QString::fromLatin1(skin));
        const auto again = shownWindow();
        EXPECT_EQ(again->menuStyle(), style) << action;
    }
}

// The index holds two open inspections and one completed. The window starts on the upcoming ones,
// so Item 2 is missing until another filter is chosen.
TEST_F(MainWindowTest, HomeListFiltersSortsAndOpensOnDoubleClick) {
    writeIndex({{"Item 10", "2/8/08", false}, {"Item 2", "12/1/07", true}, {"Item 3", "1/15/08", false}});
    const auto form = shownWindow();
    auto* list = child<TzvListView>(*form, "lvReports");
    EXPECT_EQ(child<QLabel>(*form, "lblReports")->text(), QStringLiteral("Upcoming Inspections"));
    EXPECT_EQ(column(*list, 0), (QStringList{"Item 10", "Item 3"}));
    for (int row = 0; row < list->rowCount(); ++row)
        EXPECT_EQ(list->rows().rowState(row), 1); // bold: not completed

    click(*form, "rbCompletedReports");
    EXPECT_EQ(child<QLabel>(*form, "lblReports")->text(), QStringLiteral("Completed Inspections"));
    EXPECT_EQ(column(*list, 0), QStringList{"Item 2"});
    EXPECT_EQ(list->rows().rowState(0), 0);
    // The first and last names are separate fields in the record and are joined in one column.
    EXPECT_EQ(list->rows().text(0, 5), QStringLiteral("Ann Lee"));

    click(*form, "rbAllReports");
    EXPECT_EQ(child<QLabel>(*form, "lblReports")->text(), QStringLiteral("All Inspections"));
    // Numbers inside the text are compared as numbers. Plain text order would put Item 10 ahead of
    // Item 2.
    clickHeader(*list, 0);
    EXPECT_EQ(column(*list, 0), (QStringList{"Item 2", "Item 3", "Item 10"}));
    // Dates are sorted by date: 12/1/07 comes before 1/15/08 because its year is earlier, whereas
    // text order would start with 1/15/08.
    clickHeader(*list, 1);
    EXPECT_EQ(column(*list, 1), (QStringList{"12/1/07", "1/15/08", "2/8/08"}));

    // the report folder was never made: opening says so
    const QPoint row = list->visualRect(list->rows().index(0, 0)).center();
    // The row was measured after the last sort, so the click and double click land on what is now
    // the first row, Item 2.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Report directory could not be found.")))
        << prompter.texts().join('|').toStdString();
}

// An empty list shows a message in place of rows, so a first run does not look like a failed load.
TEST_F(MainWindowTest, AnEmptyListSaysSo) {
    const auto form = shownWindow();
    auto* list = child<TzvListView>(*form, "lvReports");
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(list->showEmptyMsg());
    EXPECT_EQ(list->emptyMsg(), QStringLiteral("There are no inspections to display."));
}

TEST_F(MainWindowTest, FirstShowSpreadsTheReportColumnsOverTheList) {
    const auto form = shownWindow();
    auto* list = child<TzvListView>(*form, "lvReports");
    // Sums the section widths as they are when called, so the same check serves before and after
    // the resize.
    const auto total = [list] {
        int sum = 0;
        for (int column = 0; column < list->header()->count(); ++column)
            sum += list->header()->sectionSize(column);
        return sum;
    };
    EXPECT_EQ(total(), list->viewport()->width());
    // The total alone could come from widening just the last column. The first section growing
    // past 90 pixels shows that the space was shared out.
    EXPECT_GT(list->header()->sectionSize(0), 90);
    form->resize(1500, 800);
    // Lets pending layout and resize events run before the columns are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(total(), list->viewport()->width());
}

// The window alone has no handlers for these two commands. Running one then shows a plain message,
// the same from a menu item and from a page button.
TEST_F(MainWindowTest, CommandsWithoutTheirWindowSayNotAvailable) {
    const auto form = shownWindow();
    trigger(*form, "mnuAddressBook");
    click(*form, "btnNewReport");
    ASSERT_EQ(prompter.shown.size(), 2);
    for (const PromptMessage& message : prompter.shown) {
        EXPECT_EQ(message.caption, QStringLiteral("Tavistra"));
        EXPECT_EQ(message.text, QStringLiteral("This command is not available yet."));
    }
    // once a handler is attached the command runs it; its errors are shown
    form->setCommandHandler(Command::AddressBook, [] { throw Error(QStringLiteral("no contacts")); });
    // Uses the toolbar button, although the menu item was tried before: handlers belong to the
    // command, so one registration serves both controls. The thrown Error is caught by the window
    // and shown with the error icon.
    trigger(*form, "tbAddress");
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("no contacts"));
    EXPECT_EQ(prompter.shown.last().icon, PromptIcon::Error);
}

TEST_F(MainWindowTest, HelpUpdatesAndWebsite) {
    const auto form = shownWindow();
    // Supplies the handler for the update check; without it the command would give the "not
    // available" message. With no location set it stops at its own message instead.
    new UpdateWiring(*form);
    trigger(*form, "mnuCheckUpdates"); // no update location in a new user's settings
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, QStringLiteral("Tavistra"));
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("No update location is set. Set one in Preferences."));
    trigger(*form, "tbHelp");
    trigger(*form, "mnuWebsite");
    // Two calls in all, so the update check above opened nothing on the desktop.
    ASSERT_EQ(desktop.calls.size(), 2);
    EXPECT_TRUE(desktop.calls[0].target.endsWith("help/index.html#main-window"));
    EXPECT_TRUE(desktop.calls[1].target.startsWith("https://"));
}

TEST_F(MainWindowTest, MasterTemplatesEnableOnlySaveAndClose) {
    const auto form = shownWindow();
    auto* extra = new QWidget(form.get());
    // Puts a widget from outside the command table under the same rules. It must then follow each
    // change of state along with the built-in controls.
    form->enableBy(extra, EnableRule::ReportOpen);
    const char* saveAndClose[] = {"mnuSave", "mnuCloseReport", "tbSave", "tbClose"};
    const char* reportOnly[] = {"mnuCreateHTML", "mnuCreateRTF", "mnuBurnCD", "tbHTML", "tbRTF", "tbBurn"};
    for (const char* name : saveAndClose)
        EXPECT_FALSE(child<QAction>(*form, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QPushButton>(*form, "btnCreateHTML")->isEnabled());
    EXPECT_FALSE(extra->isEnabled());

    // Open templates can be saved and closed but produce no report, so the output commands stay
    // off, and so does the extra widget, whose rule asks for an open report.
    trigger(*form, "mnuOpenMasterTemplates");
    for (const char* name : saveAndClose)
        EXPECT_TRUE(child<QAction>(*form, name)->isEnabled()) << name;
    for (const char* name : reportOnly)
        EXPECT_FALSE(child<QAction>(*form, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QPushButton>(*form, "btnViewSummary")->isEnabled());
    EXPECT_FALSE(extra->isEnabled());
    EXPECT_EQ(caption(*form), QStringLiteral("Inspection: Roofing"));
    // Read from the tooltip, which holds the full name even if the panel shows a shortened one.
    EXPECT_EQ(child<QLabel>(*form, "sbPanel1")->toolTip(), QStringLiteral("Master Templates"));

    // Closing asks a question, so the answer is queued first. Afterwards the controls, the page
    // and the status panel are back where they started.
    prompter.answer({PromptAnswer::No});
    trigger(*form, "mnuCloseReport");
    for (const char* name : saveAndClose)
        EXPECT_FALSE(child<QAction>(*form, name)->isEnabled()) << name;
    EXPECT_EQ(caption(*form), QStringLiteral("General: Home"));
    EXPECT_TRUE(child<QLabel>(*form, "sbPanel1")->text().isEmpty());
}

TEST_F(MainWindowTest, RecentItemsTakeTheirCaptionsWhenTheFileMenuOpens) {
    registry()->setValue("LastOpen1", "RPT000007");
    const auto form = shownWindow();
    // Captions are filled in when the File menu is about to open. Emitting the signal does that
    // without a popup, which would wait for input.
    emit child<QMenu>(*form, "mnuFile")->aboutToShow();
    EXPECT_EQ(child<QAction>(*form, "mnuLastOpen1")->text(), QStringLiteral("RPT000007"));
    EXPECT_TRUE(child<QAction>(*form, "mnuLastOpen1")->isEnabled());
    EXPECT_EQ(child<QAction>(*form, "mnuLastOpen2")->text(), QStringLiteral("Empty"));
    EXPECT_FALSE(child<QAction>(*form, "mnuLastOpen2")->isEnabled());
    // The remembered number has no report behind it, so the command ends in a message. The list of
    // recent items is not checked against the disk beforehand.
    trigger(*form, "mnuLastOpen1");
    EXPECT_EQ(prompter.texts(), QStringList{"Report no longer exists."});
}

TEST_F(MainWindowTest, ClosingRunsTheExitSteps) {
    // This is the program's own staging folder, not one inside appData. A file one level down
    // stands for what an earlier run left there.
    const QString staging = discStagingFolder();
    ASSERT_TRUE(QDir().mkpath(staging + "/Report"));
    QFile leftOver(staging + "/Report/index-1.html");
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    {
        const auto form = shownWindow();
        // Exit goes through the normal closing of the window, which is where the settings are
        // stored and the staging folder is cleared.
        trigger(*form, "mnuExit");
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folders().configFile()));
    // Holds whether the folder was emptied or removed altogether.
    EXPECT_TRUE(QDir(staging).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    // The values a first run leaves behind when nothing was changed: default style, status bar
    // shown, and a pane 205 pixels wide.
    EXPECT_EQ(registry()->value("Skin").toString(), QStringLiteral("Default"));
    EXPECT_EQ(registry()->value("ViewStatusBar").toString(), QStringLiteral("True"));
    EXPECT_EQ(registry()->value("NavPaneWidth").toString(), QStringLiteral("205"));
}

// The program folder here is completely empty. The message is already there after construction,
// before the window is shown, and navigation must still work.
TEST_F(MainWindowTest, AMissingProgramTemplatesFolderIsReportedAndTheWindowStillWorks) {
    QTemporaryDir emptyProgram;
    Workspace withoutTemplates(DataFolders(appData.path(), emptyProgram.path()), prompter, desktop, pacer);
    // A second workspace has preferences of its own, so the fixture's are copied into it before
    // the window is built.
    withoutTemplates.preferences() = config;
    TForm1 form(withoutTemplates);
    EXPECT_EQ(prompter.texts(), QStringList{"Master template directory could not be found."});
    form.show();
    click(form, "lnkSite");
    EXPECT_EQ(caption(form), QStringLiteral("General: Site"));
}

} // namespace

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder holding only the shipped Images/: an installation that lost its Templates/.
QString programWithoutTemplates(const QString& root) {
    const QString program = QDir(root).filePath("program");
    QDir().mkpath(program + "/Images");
    const QDir images(test::resourcesDir() + "/Images");
    for (const QString& name : images.entryList(QDir::Files))
        QFile::copy(images.filePath(name), program + "/Images/" + name);
    return program;
}

} // namespace

// Unlike the test above, the user's folder was already prepared from a full installation, and just
// the program's templates are gone. The order matters: prepare, write the index, then start with
// the broken program folder on the same user data.
TEST_F(MainWindowTest, AMissingProgramFolderPartNeverKeepsTheIndexFromLoading) {
    folders().prepare(); // an earlier start filled the user's templates
    writeIndex({{"RPT000001", "3/14/26", false}, {"RPT000002", "3/15/26", false}});
    const QByteArray before = bytesOf(folders().reportsFile());
    QTemporaryDir install;
    const DataFolders broken(appData.path(), programWithoutTemplates(install.path()));
    Workspace run(broken, prompter, desktop, pacer);
    {
        TForm1 form(run);
        form.resize(1280, 800);
        form.show();
        EXPECT_EQ(prompter.texts(), QStringList{"Master template directory could not be found."});
        // Both records are open inspections, so the list's starting filter shows them all and the
        // two counts agree.
        EXPECT_EQ(run.inspections().count(), 2);
        EXPECT_EQ(child<TzvListView>(form, "lvReports")->rowCount(), 2);
        form.close();
    }
    // Compared byte for byte after closing, so a start with the message must neither drop nor
    // rewrite records.
    EXPECT_EQ(bytesOf(folders().reportsFile()), before);
}

TEST_F(MainWindowTest, ADamagedIndexShowsWhatWasReadAndSaysSo) {
    folders().create();
    // Copied into place before the window is built, since the index is read during its start.
    ASSERT_TRUE(QFile::copy(test::fixturesDir() + "/dat/reports-damaged.dat", folders().reportsFile()));
    const auto form = shownWindow();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("The report index is damaged."));
    // The message gives the path of a copy named after the index with ".damaged" added, so the
    // user knows where to look.
    EXPECT_TRUE(prompter.shown[0].text.contains(folders().reportsFile() + ".damaged"));
    // The starting filter hides completed inspections. With all of them shown, the rows must match
    // the number of records read.
    click(*form, "rbAllReports");
    EXPECT_EQ(child<TzvListView>(*form, "lvReports")->rowCount(), form->inspections().count());
    // Guards the comparison above, which would also hold if nothing had been read.
    EXPECT_GT(form->inspections().count(), 0);
}

TEST_F(MainWindowTest, UnreadablePreferencesAreSaidOnceAndTheWindowStarts) {
    folders().create();
    TzvConfig written = TzvConfig::master();
    // setText stores the words unchecked, which allows a file with a number and a switch that
    // cannot be read back as such.
    written.setText(Pref::LastReportNo, "abc");
    written.setText(Pref::AutoSpellCheck, "maybe");
    written.saveToFile(folders().configFile());
    const QByteArray before = bytesOf(folders().configFile());
    // The workspace was created before this file existed, so it has to load it explicitly.
    workspace.loadPreferences();
    {
        const auto form = shownWindow();
        // Both bad values are gathered into one warning, so the user sees a single prompt however
        // many entries are unreadable.
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);
        EXPECT_TRUE(prompter.shown[0].text.contains("\"LastReportNo\" holds \"abc\""));
        EXPECT_TRUE(prompter.shown[0].text.contains("\"AutoSpellCheck\" holds \"maybe\""));
        // With "abc" as the last number, numbering starts from the beginning, and the first report
        // proposed is RPT000001.
        EXPECT_EQ(form->session().proposedReportNumber(), "RPT000001");
        form->close();
    }
    // Still one prompt after closing, so the exit steps do not repeat the warning. The file also
    // keeps its unreadable words, so the user can still correct them by hand.
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(bytesOf(folders().configFile()), before) << "written only when the preferences are saved";
}
