/*
 * Runs the real updater as a separate process on a temporary folder tree and checks what it leaves
 * behind. The fixture lays out an installed program and its downloads, and an information file
 * lists version, date and then pairs of source and target. After the updater has ended, nextStart
 * performs the housekeeping of the program's next start, which either accepts a completed
 * installation or undoes an unfinished one. The snapshot in before is what the program folder must
 * match whenever an installation fails.
 */
#include "../update/updatefixture.h"
#include "update/installinfo.h"
#include "update/installtransaction.h"
#include "update/updatehousekeeping.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// TAVISTRA_BIN_DIR must be set in the environment; unset, it reads as empty and the path becomes
// /tavistra-updater.
QString updaterProgram() {
    return qEnvironmentVariable("TAVISTRA_BIN_DIR") + "/tavistra-updater";
}

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The installed program is a shell script that writes its arguments to a file beside
        // itself, which lets a test see that it was restarted and how.
        writeBytes(program + "tavistra",
                   "#!/bin/sh\necho restarted \"$@\" > \"$(dirname \"$0\")/restarted\"\n");
        QFile::setPermissions(program + "tavistra", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeBytes(program + "Templates/general.xml", "old general");
        writeBytes(downloads + "tavistra", "new program");
        writeBytes(downloads + "Templates/general.xml", "new general");
        writeBytes(downloads + "Templates/cooling.xml", "new cooling");
        before = folderContent(program);
        QDir().mkpath(QFileInfo(logFile).absolutePath());
    }
    // Writes the installation information for the downloads (or other lines) and runs the updater.
    QProcess* startUpdater(QStringList lines = {}) {
        // The order of the pairs matters: the tests that break the second or third download rely
        // on the earlier ones being processed first.
        if (lines.isEmpty()) {
            lines = {"1.17", "2026-12-01 10:00:00"};
            for (const QString name : {"Templates/general.xml", "Templates/cooling.xml", "tavistra"})
                lines << downloads + name << program + name;
        }
        writeInstallInfo(infoFile, lines);
        // The argument +--after-update reaches the restarted program without its plus, and the
        // last argument names the log file.
        updater.start(updaterProgram(),
                      {program + "tavistra", infoFile, "0", "1", "0", "+--after-update", "+", "+" + logFile});
        return &updater;
    }
    int runUpdater(const QStringList& lines = {}) {
        startUpdater(lines);
        EXPECT_TRUE(updater.waitForFinished(20000));
        return updater.exitCode();
    }
    // The restarted script writes its file in its own time, perhaps after the updater has ended,
    // so that file is left out to keep comparisons with before stable.
    std::map<QString, QByteArray> programFiles() const {
        auto files = folderContent(program);
        files.erase("restarted");
        return files;
    }
    // Housekeeping runs inside the test process. The installed version is passed in and read back
    // afterwards, because a completed installation changes it, here from 1.16 to 1.17.
    void nextStart() {
        TzvVantrel settings = TzvVantrel::forProgram();
        InstalledVersion installed{settings.versionDate(), settings.VersionNumber};
        updateHousekeeping(settings, {program, temporary}, installed, {false, {}, {}});
        installedVersion = installed.VersionNumber;
    }

    // Members are initialised in this order, so root must come before the paths built from it.
    // Destruction runs backwards: updater goes first, which ends a process still running before
    // its folder is removed.
    QTemporaryDir root;
    QString program = root.path() + "/program/";
    QString temporary = root.path() + "/tmp/";
    QString downloads = temporary + "tavistra-update-abc123/";
    QString infoFile = temporary + "update_01.vri";
    QString logFile = root.path() + "/data/vr.log"; // the user's data folder, not the program's
    std::map<QString, QByteArray> before;
    QProcess updater;
    QString installedVersion;
};

TEST_F(UpdaterTest, InstallsEveryFileMarksCompletedAndRestarts) {
    EXPECT_EQ(runUpdater(), 0) << updater.readAllStandardError().toStdString();
    // Indexing a map adds an entry for a missing name, so the contents are checked before the
    // count. With all three names present, a count of 3 rules out any other file.
    auto files = programFiles();
    EXPECT_EQ(files["tavistra"], "new program");
    EXPECT_EQ(files["Templates/general.xml"], "new general");
    EXPECT_EQ(files["Templates/cooling.xml"], "new cooling");
    EXPECT_EQ(files.size(), 3u); // nothing staged or replaced is left
    EXPECT_TRUE(readBytes(infoFile).endsWith("\r\nCompleted\r\n"));
    EXPECT_TRUE(QFileInfo(program + "tavistra").isExecutable()); // permissions come with the new file
    nextStart();
    EXPECT_EQ(installedVersion, "1.17");
    EXPECT_FALSE(QFile::exists(infoFile));
    EXPECT_FALSE(QFile::exists(downloads));
}

TEST_F(UpdaterTest, AFailedCopyInstallsNothingAndRestartsTheOldVersion) {
    // This is the second of three pairs, so the first file can be copied and must still not end up
    // installed.
    QFile::remove(downloads + "Templates/cooling.xml");
    EXPECT_EQ(runUpdater(), 1);
    EXPECT_EQ(programFiles(), before);
    EXPECT_FALSE(readBytes(infoFile).contains("Completed"));
    // The restarted program is a process of its own, so the end of the updater does not mean it
    // has already run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(program + "restarted"); }, 10000));
    EXPECT_EQ(readBytes(program + "restarted"), "restarted --after-update\n");
    EXPECT_TRUE(readBytes(logFile).contains("Updater: Installing 3 files."));
    EXPECT_TRUE(readBytes(logFile).contains("The installed version was kept."));
    EXPECT_FALSE(QFile::exists(program + "vr.log"));
    nextStart();
    EXPECT_EQ(installedVersion, "1.16");
}

TEST_F(UpdaterTest, RefusesPathsThatLeaveTheirFolders) {
    // A folder of the program that is a link to elsewhere leads out of it as well.
    ASSERT_TRUE(QDir().mkpath(root.path() + "/elsewhere"));
    ASSERT_TRUE(QFile::link(root.path() + "/elsewhere", program + "Linked"));
    // The snapshot from SetUp predates the link, so it is taken again.
    before = folderContent(program);
    // The targets leave by a parent step, an absolute path, a link and a parent step inside the
    // path: Templates/../../outside resolves to outside in root. The last two cases have a
    // relative source and a source without a target.
    const QStringList cases[] = {
        {"1.17", "d", downloads + "tavistra", program + "../outside"},
        {"1.17", "d", downloads + "tavistra", root.path() + "/outside"},
        {"1.17", "d", downloads + "tavistra", program + "Linked/outside"},
        {"1.17", "d", downloads + "tavistra", program + "Templates/../../outside"},
        {"1.17", "d", "relative/tavistra", program + "tavistra"},
        {"1.17", "d", downloads + "tavistra"},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join(" | ").toStdString());
        EXPECT_EQ(runUpdater(lines), 1);
        EXPECT_EQ(programFiles(), before);
        EXPECT_FALSE(QFile::exists(root.path() + "/outside"));
        EXPECT_FALSE(QFile::exists(root.path() + "/elsewhere/outside"));
    }
}

TEST_F(UpdaterTest, KilledHalfWayTheNextStartFindsTheOldVersionWhole) {
    // The last download is a pipe nobody writes to: the updater stops there until it is killed.
    QFile::remove(downloads + "tavistra");
    // Opening a pipe for reading blocks until something opens it for writing, so the updater
    // cannot get past the third pair.
    ASSERT_EQ(mkfifo(QFile::encodeName(downloads + "tavistra").constData(), 0600), 0);
    startUpdater();
    const QString staged = stagedPath(program + "Templates/cooling.xml");
    // The staged copy of the second file shows that the work has begun, so the kill lands in the
    // middle of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(staged); }, 20000));
    updater.kill();
    // The process must be gone before nextStart works on the same files. A killed updater cannot
    // tidy up, which leaves the staged files to housekeeping.
    updater.waitForFinished();
    EXPECT_FALSE(readBytes(infoFile).contains("Completed"));
    nextStart();
    EXPECT_EQ(programFiles(), before);
    EXPECT_EQ(installedVersion, "1.16");
}

TEST_F(UpdaterTest, NextStartPutsBackAnInstallationStoppedWhileSwapping) {
    // What a stop between two renames leaves: one file replaced, one new file in place, one staged.
    const QString general = program + "Templates/general.xml";
    QFile::rename(general, replacedPath(general));
    writeBytes(general, "new general");
    writeBytes(program + "Templates/cooling.xml", "new cooling");
    // The marker stands for a target that did not exist before, so undoing must delete cooling.xml
    // instead of restoring an old copy, and remove the marker too.
    writeBytes(program + "Templates/cooling.xml.tavistra-absent", "");
    writeBytes(stagedPath(program + "tavistra"), "new program");
    QStringList lines = {"1.17", "2026-12-01 10:00:00"};
    for (const QString name : {"Templates/general.xml", "Templates/cooling.xml", "tavistra"})
        lines << downloads + name << program + name;
    // The list has no Completed line, so the next start must go back to 1.16 rather than finish
    // the swap.
    writeInstallInfo(infoFile, lines);
    nextStart();
    EXPECT_EQ(programFiles(), before);
    EXPECT_EQ(installedVersion, "1.16");
}

// Needs no fixture, since without arguments the updater has nothing to install and must still exit
// with 0.
TEST(UpdaterProgramTest, WithoutArgumentsItOnlySaysWhatItIs) {
    QProcess updater;
    updater.start(updaterProgram(), QStringList{});
    ASSERT_TRUE(updater.waitForFinished(10000));
    EXPECT_EQ(updater.exitCode(), 0);
    EXPECT_TRUE(updater.readAllStandardOutput().startsWith("Updater v1.01"));
}

} // namespace
