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
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Clicks the progress window's Cancel at a chosen pause, as a person would half-way through the copy.
class CancellingPacer : public test::FakePacer {
public:
    void pause(int milliseconds) override {
        FakePacer::pause(milliseconds);
        if (++pauses == cancelAt && window)
            window->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    }
    TfrmProgress* window = nullptr;
    int cancelAt = -1;
    int pauses = 0;
};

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
            QDir().mkpath(QFileInfo(output + "/" + name).path());
            QFile file(output + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
    }
    void chooseBurner(int choice) { form->winRestore().AppValues.setValue("BurnApp", choice); }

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
    EXPECT_EQ(pacer.pauses, 5);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(DiscWiringTest, CancelHalfWayLeavesTheStagingFolderEmptyAndStartsNothing) {
    chooseBurner(2);
    pacer.cancelAt = 2;
    form->runCommand(Command::PrepareReportFiles);
    // Cancel is seen at the next file, which is still copied; then the walk stops.
    EXPECT_EQ(pacer.pauses, 3);
    EXPECT_TRUE(treeOf(wiring->stagingFolder()).isEmpty());
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DiscWiringTest, BuiltInBurningWithoutARecorderMakesAnImageAndShowsIt) {
    if (!DiscWriter::findRecorder().isEmpty())
        GTEST_SKIP() << "a recorder is present: the disc would be written";
    chooseBurner(0);
    form->runCommand(Command::PrepareReportFiles);
    const QString image = discImagePath(wiring->stagingFolder(), form->session().reportNo());
    EXPECT_TRUE(QFileInfo(image).size() > 0) << prompter.texts().join('\n').toStdString();
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].target, QFileInfo(image).path());
}

TEST_F(DiscWiringTest, WithoutAFinishedReportNothingIsStaged) {
    QDir(output).removeRecursively();
    form->runCommand(Command::PrepareReportFiles);
    EXPECT_EQ(prompter.texts(), QStringList{"Cannot file report.  "});
    EXPECT_TRUE(desktop.calls.isEmpty());
}

TEST_F(DiscWiringTest, TheFirstStartChoosesTheBuiltInBurning) {
    EXPECT_EQ(form->winRestore().AppValues.value("BurnApp").toInt(), -1);
    form->show();
    EXPECT_EQ(form->winRestore().AppValues.value("BurnApp").toInt(), 0);
}

} // namespace
} // namespace tavistra
