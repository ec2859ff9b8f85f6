// A report save killed at any moment (SIGKILL) must leave every report file whole: old or new, never
// truncated or empty. The test starts this same test program as a child that opens a report and saves
// it over and over, kills it at moments spread across the save cycle, and reads every file back.
#include "sessionfixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>

using namespace tavistra;
using namespace tavistra::test;

namespace {

const char kLoopVariable[] = "TAVISTRA_SAVE_LOOP_ROOT";

// Every report file and temporary copy in the folder reads as a whole document. Returns the rounds
// of the child's saves that the report files come from.
QSet<QString> expectWholeFiles(const QString& folder, int round) {
    QSet<QString> saves;
    const QStringList names = QDir(folder).entryList({"*.xml", "*.~xml"}, QDir::Files);
    EXPECT_GE(names.size(), ReportDocuments::kCount) << "round " << round;
    for (const QString& name : names) {
        XmlDocument doc;
        try {
            doc.load(QDir(folder).filePath(name));
        } catch (const Error& e) {
            ADD_FAILURE() << "round " << round << ": " << e.message().toStdString();
            continue;
        }
        if (name.endsWith(".xml"))
            saves.insert(doc.documentElement().attribute("saved"));
    }
    return saves;
}

} // namespace

// The child's part; skipped when the test program runs on its own.
TEST(SaveInterruption, ChildSavesInALoop) {
    const QString root = qEnvironmentVariable(kLoopVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "the child of KillingASaveNeverLeavesABrokenFile";
    const DataFolders folders(root, resourcesDir());
    ReportDocuments documents;
    TInspections index;
    index.loadFromFile(folders.reportsFile());
    TzvConfig config = TzvConfig::master();
    TzvWinRestore values;
    FakePrompter prompter;
    FakeDesktop desktop;
    ReportSession session(documents, index, config, folders, values.AppValues, prompter, desktop);
    session.open(0);
    for (int round = 1;; ++round) {
        // Each round changes every document and its size, and secures one temporary copy.
        for (int i = 0; i < ReportDocuments::kCount; ++i) {
            const XmlElement top = documents.document(i).documentElement();
            top.setAttribute("saved", QString::number(round));
            top.setAttribute("padding", QString(round % 7 * 500, QLatin1Char('x')));
        }
        session.saveTemporaryCopy(round % ReportDocuments::kCount);
        session.saveStep(true);
        std::printf("saved %d\n", round);
        std::fflush(stdout);
    }
}

using SaveInterruptionTest = SessionFixture;

TEST_F(SaveInterruptionTest, KillingASaveNeverLeavesABrokenFile) {
    const QString reportNo = bookSavedAndClosed();
    const QString folder = folders.reportFolder(reportNo);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kLoopVariable, dir.path());
    int interruptedSaves = 0;
    for (int round = 0; round < 24; ++round) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=SaveInterruption.ChildSavesInALoop", "--gtest_brief=1"});
        ASSERT_TRUE(child.waitForStarted());
        // Wait until the child saves, then kill it at a moment spread over the next saves.
        while (!child.readAllStandardOutput().contains("saved"))
            ASSERT_TRUE(child.waitForReadyRead(60000)) << "round " << round;
        QThread::usleep(static_cast<unsigned long>((round * 7919) % 60000));
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        // Files of two different saves: the kill came in the middle of one.
        if (expectWholeFiles(folder, round).size() > 1)
            ++interruptedSaves;
    }
    EXPECT_GT(interruptedSaves, 0);
    RecordProperty("interrupted_saves", interruptedSaves);
}
