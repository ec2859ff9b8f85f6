/*
 * Runs the preparation of report files for a disc from the main window's command to the staged
 * folder, with fake prompts, desktop and pacing. The fixture books a report, writes five small
 * output files for it and points the staging folder into a temporary directory. Each test then
 * picks a burning choice or spoils a condition, runs the command, and compares the staged tree,
 * the desktop calls, the prompts and the finished-work text in the status bar. The fake pacer also
 * serves as the clock that decides when Cancel is pressed.
 */
#include "app/ui/copyprogress.h"
#include "app/ui/discwiring.h"
#include "app/ui/mainwindow.h"
#include "app/workspace.h"
#include "fakes.h"
#include "output/discwriter.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "store/reportsession.h"
#include "support/registry.h"
#include "support/zvwinrestore.h"
#include "testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Clicks the progress window's Cancel when the window takes events for the chosen time (the first is
// before the copy, then one after each file), as a person would half-way through the copy.
class CancellingPacer : public test::FakePacer {
public:
    // The base call comes first so that eventRounds already includes this round when it is
    // compared with cancelAt. The default of -1 matches no round, so the copy runs through unless
    // a test sets it.
    void processEvents() override {
        FakePacer::processEvents();
        if (eventRounds == cancelAt && window)
            window->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    }
    TfrmProgress* window = nullptr;
    int cancelAt = -1;
};

// Lists files and folders, hidden ones too, as paths relative to the folder. Sorting makes the
// result independent of the order in which the file system returns entries.
QStringList treeOf(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

class DiscWiringTest : public ::testing::Test {
protected:
    // The order matters: stored settings are cleared before the window is built, and the data
    // folders are prepared before a report is booked in them. The report folder is known only
    // after booking, so the output files come last.
    void SetUp() override {
        ASSERT_TRUE(appData.isValid());
        openRegistryKey(QStringLiteral("Software\\Orlenwick\\Tavistra\\Main"))->remove(QString());
        workspace.preferences() = TzvConfig::master();
        form = std::make_unique<TForm1>(workspace);
        progress = new TfrmProgress(form.get());
        pacer.window = progress;
        wiring = new DiscWiring(*form, *progress, &pacer);
        wiring->setStagingFolder(appData.filePath("Documents/Tavistra/Temp"));
        folders.prepare();
        TInspections::TItem record;
        record.InspectDate = "3/14/26";
        record.InspectTime = "11:00 PM";
        record.LastName1 = "Roe";
        form->session().bookNewReport(record);
        ASSERT_TRUE(form->session().isReportOpen());
        output = QDir(form->session().reportFolder()).filePath("Report");
        for (const char* name :
             {"index-1.html", "index-2.html", "report.rtf", "images/a.gif", "images/b.gif"}) {
            // Creates the images subfolder when the first file in it comes up; opening a file for
            // writing would not create it.
            QDir().mkpath(QFileInfo(output + "/" + name).path());
            QFile file(output + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
    }
    // Emits the status bar link's signal directly, so the test does not depend on where the link
    // text is drawn.
    void openFinishedWorkFolder() {
        emit form->findChild<QLabel*>(QStringLiteral("sbPanel3"))->linkActivated(QStringLiteral("folder"));
    }
    // In these tests 2 selects a separate burning utility and 0 the built-in burning.
    void chooseBurner(int choice) { form->winRestore().AppValues.setValue("BurnApp", choice); }

    // The staging folder holds the report under Report/ and three files beside it. With five
    // output files and the images folder that makes ten entries: four at the top and six below
    // Report/.
    QStringList expectedTree() const {
        QStringList expected{"Report", "autorun.inf", "report-linux", "report.exe"};
        for (const QString& entry : treeOf(output))
            expected << "Report/" + entry;
        expected.sort();
        return expected;
    }

    QTemporaryDir appData;
    DataFolders folders{appData.path(), test::resourcesDir()};
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    CancellingPacer pacer;
    // The workspace is built from the folders and fakes above it and the window from the
    // workspace. Members are destroyed in reverse order, so the window goes first and the fakes
    // last.
    Workspace workspace{folders, prompter, desktop, pacer};
    std::unique_ptr<TForm1> form;
    TfrmProgress* progress = nullptr;
    DiscWiring* wiring = nullptr;
    QString output;
};

TEST_F(DiscWiringTest, AThirdPartyUtilityGetsTheStagedReportInTheFileManager) {
    chooseBurner(2);
    form->runCommand(Command::PrepareReportFiles);
    EXPECT_EQ(treeOf(wiring->stagingFolder()), expectedTree());
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].what, "openFolder");
    EXPECT_EQ(desktop.calls[0].target, wiring->stagingFolder());
    EXPECT_EQ(pacer.paused, 0) << "the copy never waits on purpose";
    // One round before the copy and one for each of the five report files. The three files beside
    // Report/ add none.
    EXPECT_EQ(pacer.eventRounds, 1 + 5) << "the window paints after each file";
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(form->finishedWorkText().startsWith("Report files prepared in " + wiring->stagingFolder()));
    openFinishedWorkFolder();
    EXPECT_EQ(desktop.calls.last().what, "openFolder");
    EXPECT_EQ(desktop.calls.last().target, wiring->stagingFolder());
}

TEST_F(DiscWiringTest, CancelHalfWayLeavesTheStagingFolderEmptyAndStartsNothing) {
    chooseBurner(2);
    // Round 1 is before the copy, round 2 follows the first file and round 3 the second. The third
    // file is still copied, which gives round 4, and the remaining two are not.
    pacer.cancelAt = 3; // after the second file
    form->runCommand(Command::PrepareReportFiles);
    // Cancel is seen at the next file, which is still copied; then the walk stops.
    EXPECT_EQ(pacer.eventRounds, 4);
    EXPECT_EQ(form->finishedWorkText(), "");
    EXPECT_TRUE(treeOf(wiring->stagingFolder()).isEmpty());
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Without a recorder the built-in burning writes an image file named after the report number, and
// the file manager is sent to the folder holding it, not to the image itself.
TEST_F(DiscWiringTest, BuiltInBurningWithoutARecorderMakesAnImageAndShowsIt) {
    if (!DiscWriter::findRecorder().isEmpty())
        GTEST_SKIP() << "a recorder is present: the disc would be written";
    chooseBurner(0);
    form->runCommand(Command::PrepareReportFiles);
    const QString image = discImagePath(wiring->stagingFolder(), form->session().reportNo());
    EXPECT_TRUE(QFileInfo(image).size() > 0) << prompter.texts().join('\n').toStdString();
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].target, QFileInfo(image).path());
    EXPECT_TRUE(form->finishedWorkText().startsWith("Disc image written to " + image));
}

// With the output folder gone the command stops at a message. The expected text includes its two
// trailing spaces.
TEST_F(DiscWiringTest, WithoutAFinishedReportNothingIsStaged) {
    QDir(output).removeRecursively();
    form->runCommand(Command::PrepareReportFiles);
    EXPECT_EQ(prompter.texts(), QStringList{"Cannot file report.  "});
    EXPECT_TRUE(desktop.calls.isEmpty());
}

// Before the window is shown the choice reads -1, meaning none was made. Showing it stores 0, so a
// later start has a definite value.
TEST_F(DiscWiringTest, TheFirstStartChoosesTheBuiltInBurning) {
    EXPECT_EQ(form->winRestore().AppValues.value("BurnApp").toInt(), -1);
    form->show();
    EXPECT_EQ(form->winRestore().AppValues.value("BurnApp").toInt(), 0);
}

} // namespace
} // namespace tavistra
