/*
 * Tests `runExitSteps`, which saves or discards the open report, stores the preferences and
 * empties the staging folder. Each test prepares a session through the fixture, runs the steps
 * once and then looks at the files on disk and at the prompts recorded by `prompter`. The return
 * value is true unless a save failed, and the staging folder is emptied in either case.
 */
#include "../store/sessionfixture.h"
#include "app/appexit.h"

using namespace tavistra;
using namespace tavistra::test;

namespace {

class AppExitTest : public SessionFixture {
protected:
    void SetUp() override {
        // The base class goes first, because `dir` is used right after it.
        SessionFixture::SetUp();
        staging = dir.filePath("Documents/Tavistra/Temp");
        // A file in a nested folder shows that emptying goes below the top level.
        QDir().mkpath(staging + "/disc/sub");
        writeAll(staging + "/autorun.inf", "x");
        writeAll(staging + "/disc/sub/page.html", "x");
    }

    void expectStagingEmptied() const {
        // The folder itself has to survive; hidden entries count as leftovers too.
        EXPECT_TRUE(QFileInfo(staging).isDir());
        EXPECT_TRUE(QDir(staging).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    qint32 storedCounter() const {
        // A new `TzvConfig` reads the file, so a counter that was changed only in memory does not
        // pass.
        TzvConfig stored;
        stored.loadFromFile(folders.configFile());
        return stored.integer(u"LastReportNo");
    }

    QString staging;
};

} // namespace

TEST_F(AppExitTest, NoReportOpenStillSavesThePreferencesAndEmptiesTheStaging) {
    EXPECT_TRUE(runExitSteps(*session, staging, prompter));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folders.configFile()));
    expectStagingEmptied();
}

TEST_F(AppExitTest, AnsweringNoKeepsTheFilesAndRemovesTheCopies) {
    const QString reportNo = bookSavedAndClosed();
    session->open(0);
    const QString folder = session->reportFolder();
    const QByteArray saved = readAll(folder + "/general.xml");
    // The change exists only in memory and in the temporary copies, so answering No must leave
    // `general.xml` byte for byte as it was.
    documents.general().documentElement().setChildValue("MLS", "unsaved");
    session->saveTemporaryCopy(ReportDocuments::kFirstSection);
    session->saveTemporaryCopy(ReportDocuments::kDocuments);

    prompter.answer({PromptAnswer::No});
    EXPECT_TRUE(runExitSteps(*session, staging, prompter));
    EXPECT_EQ(prompter.texts(),
              QStringList{"Do you want to save the current report?    \r\nReport: " + reportNo});
    EXPECT_EQ(readAll(folder + "/general.xml"), saved);
    EXPECT_TRUE(QDir(folder).entryList({"*.~xml"}).isEmpty());
    EXPECT_EQ(storedCounter(), 1);
    expectStagingEmptied();
}

TEST_F(AppExitTest, AutoSaveWritesWithoutAsking) {
    config.setFlag(u"AutoSave", true);
    book();
    documents.general().documentElement().setChildValue("MLS", "saved at exit");
    EXPECT_TRUE(runExitSteps(*session, staging, prompter));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(readAll(session->reportFolder() + "/general.xml").contains("saved at exit"));
    EXPECT_EQ(QDir(session->reportFolder()).entryList({"*.xml"}).size(), ReportDocuments::kCount);
}

TEST_F(AppExitTest, AFailedSaveIsShownAndTheOtherStepsStillRun) {
    config.setFlag(u"AutoSave", true);
    book();
    QFile::remove(session->reportFolder() + "/general.xml");
    // A folder with the file's name makes writing `general.xml` fail, whatever rights the test
    // runs with.
    QDir(session->reportFolder()).mkdir("general.xml");
    session->saveTemporaryCopy(ReportDocuments::kFirstSection);
    EXPECT_FALSE(runExitSteps(*session, staging, prompter));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
    EXPECT_TRUE(prompter.shown[0].text.contains("general.xml"));
    // After a failed save the temporary copy stays, unlike after the answer No, as it still holds
    // the unsaved section.
    EXPECT_TRUE(QFileInfo::exists(session->temporaryCopyPath(ReportDocuments::kFirstSection)));
    EXPECT_EQ(storedCounter(), 1);
    expectStagingEmptied();
}
