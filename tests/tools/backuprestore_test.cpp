#include "fakes.h"
#include "support/error.h"
#include "tools/backuprestore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

using test::FakeDesktop;

// Every entry below a folder (hidden ones too) with its content digest and modification time: two
// equal snapshots mean the folder is byte for byte as it was.
QStringList snapshot(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString line = QDir(folder).relativeFilePath(info.filePath());
        if (info.isFile()) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                line += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
            line += " " + QString::number(info.lastModified().toMSecsSinceEpoch());
        }
        entries << line;
    }
    entries.sort();
    return entries;
}

class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        desktop.trashFolder = root.filePath("trash");
        for (const char* name :
             {"Data/reports.dat", "Data/config.dat", "Reports/000001/general.xml",
              "Reports/000001/Images/photo.jpg", "Templates/roofing.xml", "Images/logo.png"})
            write(app() + "/" + name, name);
        QDir().mkpath(app() + "/Documents");
    }

    QString app() const { return root.filePath("share/Orlenwick/Tavistra"); }
    QString backupDir() const { return root.filePath("usb/Backup"); }

    static void write(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    CopyOutcome backup(bool skipSame, int cancelAfter = -1) {
        BackupRun run(app(), backupDir(), skipSame, desktop);
        EXPECT_EQ(run.refusal(), "");
        return run.run(progress(cancelAfter));
    }
    CopyOutcome restore(bool skipSame, int cancelAfter = -1) {
        RestoreRun run(app(), backupDir(), skipSame, desktop);
        EXPECT_EQ(run.refusal(), "");
        return run.run(progress(cancelAfter));
    }
    CopyProgress progress(int cancelAfter) {
        CopyProgress p;
        p.handled = [this](qint64 handled) { lastHandled = handled; };
        p.cancelRequested = [this, cancelAfter] { return cancelAfter >= 0 && lastHandled >= cancelAfter; };
        return p;
    }

    QTemporaryDir root;
    FakeDesktop desktop;
    qint64 lastHandled = 0;
};

TEST(BackupFolder, ChosenFolderGetsBackupAppendedOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"/media/Saves", "/media/Saves/Backup"},           {"/media/Saves/Backup", "/media/Saves/Backup"},
        {"/media/Saves/Backup/", "/media/Saves/Backup"},   {"/media/Backups", "/media/Backups/Backup"},
        {"/media/Backup/old", "/media/Backup/old/Backup"},
    };
    for (const auto& [chosen, folder] : cases)
        EXPECT_EQ(backup::backupFolderFor(chosen), folder) << chosen;
}

TEST_F(BackupRestoreTest, BackupCopiesAllTreesKeepingTimesAndSecondPassSkipsThem) {
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    QFile photo(app() + "/Reports/000001/Images/photo.jpg");
    ASSERT_TRUE(photo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(photo.setFileTime(old, QFileDevice::FileModificationTime));
    photo.close();

    CopyOutcome first = backup(false);
    EXPECT_EQ(first.total, 6);
    EXPECT_EQ(first.copied, 6);
    EXPECT_EQ(BackupRun::endMessage(first), "All files backed up successfully.");
    for (const QString& name : backup::trees())
        EXPECT_TRUE(QFileInfo(backupDir() + "/" + name).isDir()) << name.toStdString();
    EXPECT_EQ(snapshot(backupDir()), snapshot(app())) << "same files, same content, same times";

    CopyOutcome second = backup(true);
    EXPECT_EQ(second.copied, 0);
    EXPECT_EQ(second.skipped, 6);
    EXPECT_EQ(BackupRun::endMessage(second), "All files backed up successfully.");

    write(app() + "/Data/reports.dat", "a changed index");
    CopyOutcome third = backup(true);
    EXPECT_EQ(third.copied, 1);
    EXPECT_EQ(read(backupDir() + "/Data/reports.dat"), "a changed index");
}

TEST_F(BackupRestoreTest, BackupWithoutSkipTrashesEachOldTreeAndKeepsOtherContent) {
    write(backupDir() + "/Reports/gone.xml", "old");
    write(backupDir() + "/notes.txt", "mine");
    ASSERT_TRUE(BackupRun(app(), backupDir(), false, desktop).targetExists());
    backup(false);
    EXPECT_FALSE(QFileInfo::exists(backupDir() + "/Reports/gone.xml"));
    EXPECT_EQ(read(desktop.trashFolder + "/Reports/gone.xml"), "old");
    EXPECT_EQ(read(backupDir() + "/notes.txt"), "mine");
}

TEST_F(BackupRestoreTest, BackupRefusesAFolderInsideTheDataAndMissingData) {
    for (const QString& inside : {app(), app() + "/Data/Backup", app() + "/../Tavistra/Backup"})
        EXPECT_EQ(BackupRun(app(), inside, false, desktop).refusal(),
                  "The backup directory cannot be inside the data directory:\r\n" + app())
            << inside.toStdString();
    EXPECT_EQ(BackupRun(root.filePath("nothing"), backupDir(), false, desktop).refusal(),
              "Source data files could not be found.");
}

TEST_F(BackupRestoreTest, FilesThatCannotBeCopiedAreNamedAndLeaveNoPartialFile) {
    const QString broken = app() + "/Reports/000001/sketch.png";
    ASSERT_TRUE(QFile::link(root.filePath("does-not-exist"), broken));
    CopyOutcome outcome = backup(false);
    EXPECT_EQ(outcome.copied, 6);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(BackupRun::endMessage(outcome), "Backup did not complete successfully.\r\n1 file could not be "
                                              "copied:\r\n" +
                                                  broken + ": No such file or directory");
    const QStringList left = QDir(backupDir() + "/Reports/000001").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"general.xml"});
}

TEST_F(BackupRestoreTest, CancelStopsTheRunAndSaysSo) {
    CopyOutcome outcome = backup(false, 1);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.copied, 1);
    EXPECT_EQ(BackupRun::endMessage(outcome), "Backup cancelled by user.");
}

TEST_F(BackupRestoreTest, RestoreWithoutSkipReplacesTheDataWithTheBackupTrees) {
    backup(false);
    QDir(backupDir() + "/Images").removeRecursively();
    write(app() + "/Reports/000002/general.xml", "made after the backup");
    write(app() + "/Data/reports.dat", "changed after the backup");
    const QStringList before = snapshot(app());

    CopyOutcome outcome = restore(false);
    EXPECT_EQ(RestoreRun::endMessage(outcome), "All files restored successfully.");
    EXPECT_EQ(read(app() + "/Data/reports.dat"), "Data/reports.dat");
    EXPECT_FALSE(QFileInfo::exists(app() + "/Reports/000002"));
    EXPECT_TRUE(QFileInfo(app() + "/Images").isDir()) << "an empty tree for the one the backup lacks";
    EXPECT_FALSE(QFileInfo::exists(app() + "/Images/logo.png"));
    EXPECT_EQ(snapshot(desktop.trashFolder + "/Tavistra"), before) << "the data before is in the trash";
    EXPECT_FALSE(QFileInfo::exists(RestoreRun(app(), backupDir(), false, desktop).stagingFolder()));
}

TEST_F(BackupRestoreTest, RestoreWithSkipUpdatesChangedFilesOnly) {
    backup(false);
    write(app() + "/Data/reports.dat", "changed after the backup");
    write(app() + "/Reports/000002/general.xml", "made after the backup");
    CopyOutcome outcome = restore(true);
    EXPECT_EQ(outcome.copied, 1);
    EXPECT_EQ(outcome.skipped, 5);
    EXPECT_EQ(read(app() + "/Data/reports.dat"), "Data/reports.dat");
    EXPECT_EQ(read(app() + "/Reports/000002/general.xml"), "made after the backup");
}

TEST_F(BackupRestoreTest, FailedOrCancelledRestoreLeavesTheDataExactlyAsItWas) {
    backup(false);
    write(backupDir() + "/Data/reports.dat", "the backup's index");
    write(backupDir() + "/Reports/000003/general.xml", "a report only in the backup");
    const QString broken = backupDir() + "/Reports/000001/sketch.png";
    ASSERT_TRUE(QFile::link(root.filePath("does-not-exist"), broken));
    const QStringList before = snapshot(app());

    for (bool skipSame : {false, true}) {
        CopyOutcome failed = restore(skipSame);
        ASSERT_EQ(failed.failures.size(), 1) << skipSame;
        EXPECT_EQ(failed.failures[0].path, broken);
        EXPECT_TRUE(RestoreRun::endMessage(failed).startsWith(
            "Restore did not complete successfully.\r\n1 file could not be copied:\r\n" + broken));
        EXPECT_EQ(snapshot(app()), before) << "failed, skipSame " << skipSame;

        lastHandled = 0;
        CopyOutcome cancelled = restore(skipSame, 2);
        EXPECT_TRUE(cancelled.cancelled);
        EXPECT_EQ(RestoreRun::endMessage(cancelled),
                  "Restore did not complete successfully.\r\nRestore cancelled by user.");
        EXPECT_EQ(snapshot(app()), before) << "cancelled, skipSame " << skipSame;
    }
    EXPECT_FALSE(QFileInfo::exists(RestoreRun(app(), backupDir(), false, desktop).stagingFolder()));
    EXPECT_FALSE(QFileInfo::exists(desktop.trashFolder + "/Tavistra"));
}

TEST_F(BackupRestoreTest, RestoreKeepsTheDataWhenTheTrashRefusesIt) {
    backup(false);
    write(app() + "/Data/reports.dat", "changed after the backup");
    const QStringList before = snapshot(app());
    desktop.succeed = false;
    CopyOutcome outcome = restore(false);
    EXPECT_FALSE(outcome.complete());
    EXPECT_EQ(snapshot(app()), before);
    EXPECT_TRUE(RestoreRun::endMessage(outcome).contains("could not be moved to the trash"));
}

TEST_F(BackupRestoreTest, RestoreNeedsDataReportsAndTemplatesInThatOrder) {
    QDir().mkpath(backupDir());
    EXPECT_EQ(backup::missingSubfolder(backupDir()), "Data");
    QDir().mkpath(backupDir() + "/Data");
    QDir().mkpath(backupDir() + "/Templates");
    EXPECT_EQ(backup::missingSubfolder(backupDir() + "/"), "Reports");
    EXPECT_EQ(backup::missingSubfolderMessage(backupDir() + "/", "Reports"),
              "Backup sub-directory does not exist:\r\n" + backupDir() + "/Reports");
    EXPECT_EQ(RestoreRun(app(), backupDir(), true, desktop).refusal(),
              "Proper source directories for restore do not exists.\r\nRestore is cancelled.");
}

TEST(FailureList, NamesTenAndCountsTheRest) {
    QList<CopyFailure> failures;
    for (int i = 1; i <= 12; ++i)
        failures.append({QString("/f%1").arg(i), "Input/output error"});
    const QStringList lines = backup::failureList(failures).split("\r\n");
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.first(), "12 files could not be copied:");
    EXPECT_EQ(lines[10], "/f10: Input/output error");
    EXPECT_EQ(lines.last(), "and 2 more.");
}

} // namespace
} // namespace tavistra
