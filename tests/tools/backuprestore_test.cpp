#include "clirunner.h"
#include "fakes.h"
#include "filesizelimit.h"
#include "store/datafolders.h"
#include "support/error.h"
#include "support/swapjournal.h"
#include "tools/backuprestore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavistra {
namespace {

using test::FakeDesktop;

// Every entry below a folder (hidden ones too) with its content digest and modification time: two
// equal snapshots mean the folder is byte for byte as it was.
// Without times, folders are left out too.
QStringList snapshot(const QString& folder, bool withTimes = true) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!withTimes && info.isDir())
            continue; // the files and their content only: what a person keeps in folders
        QString line = QDir(folder).relativeFilePath(info.filePath());
        if (info.isFile()) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                line += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
            if (withTimes)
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
    QStringList copied = snapshot(backupDir());
    ASSERT_TRUE(copied.last().startsWith("backup-manifest.json "));
    copied.removeLast();
    EXPECT_EQ(copied, snapshot(app())) << "same files, same content, same times";

    CopyOutcome second = backup(true);
    EXPECT_EQ(second.copied, 0);
    EXPECT_EQ(second.skipped, 6);
    EXPECT_EQ(BackupRun::endMessage(second), "All files backed up successfully.");

    write(app() + "/Data/reports.dat", "a changed index");
    CopyOutcome third = backup(true);
    EXPECT_EQ(third.copied, 1);
    EXPECT_EQ(read(backupDir() + "/Data/reports.dat"), "a changed index");
}

TEST_F(BackupRestoreTest, BackupWithoutSkipReplacesEachOldTreeAndKeepsOtherContent) {
    write(backupDir() + "/Reports/gone.xml", "old");
    write(backupDir() + "/notes.txt", "mine");
    ASSERT_TRUE(BackupRun(app(), backupDir(), false, desktop).targetExists());
    EXPECT_TRUE(backup(false).complete());
    EXPECT_FALSE(QFileInfo::exists(backupDir() + "/Reports/gone.xml"));
    EXPECT_EQ(read(backupDir() + "/notes.txt"), "mine");
    EXPECT_EQ(QDir(backupDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"backup-manifest.json", "Data", "Documents", "Images", "notes.txt", "Reports",
                           "Templates"}));
}

TEST_F(BackupRestoreTest, BackupRefusesAFolderInsideTheDataAndMissingData) {
    for (const QString& inside : {app(), app() + "/Data/Backup", app() + "/../Tavistra/Backup"})
        EXPECT_EQ(BackupRun(app(), inside, false, desktop).refusal(),
                  "The backup directory cannot be inside the data directory:\r\n" + app())
            << inside.toStdString();
    EXPECT_EQ(BackupRun(root.filePath("nothing"), backupDir(), false, desktop).refusal(),
              "Source data files could not be found.");
}

TEST_F(BackupRestoreTest, LinksAndSpecialFilesAreLeftOutAndNamedNeverFollowed) {
    write(root.filePath("secret/id_rsa"), "private key");
    const QString reports = app() + "/Reports/000001";
    ASSERT_TRUE(QFile::link(root.filePath("secret/id_rsa"), reports + "/id_rsa"));
    ASSERT_TRUE(QFile::link(root.filePath("secret"), reports + "/secret"));
    ASSERT_TRUE(QFile::link(root.filePath("does-not-exist"), reports + "/sketch.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(reports + "/pipe.jpg").constData(), 0600), 0);
    write(reports + "/.~lock.report.rtf#", "lock");
    write(reports + "/photo.jpg.part", "half a download");

    const CopyOutcome outcome = backup(false);

    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.copied, 6);
    const QStringList left =
        QDir(backupDir() + "/Reports/000001")
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{"general.xml", "Images"}));
    EXPECT_EQ(BackupRun::endMessage(outcome),
              "All files backed up successfully.\r\n6 files were left out: " + reports +
                  "/.~lock.report.rtf# (a lock file), " + reports + "/id_rsa (a link), " + reports +
                  "/photo.jpg.part (an unfinished download), " + reports +
                  "/pipe.jpg (not a regular file), " + reports + "/secret (a link), " + reports +
                  "/sketch.png (a link).");
}

TEST_F(BackupRestoreTest, ARestoreDoesNotFollowALinkedTreeOfTheBackup) {
    backup(false);
    write(root.filePath("elsewhere/logo.png"), "not from the backup");
    QDir(backupDir() + "/Images").removeRecursively();
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere"), backupDir() + "/Images"));
    EXPECT_EQ(RestoreRun(app(), backupDir(), false, desktop).refusal(),
              "The backup's Images folder is a link, which a restore does not follow:\r\n" + backupDir() +
                  "/Images\r\nRestore is cancelled.");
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
    QFile::remove(backupDir() + "/backup-manifest.json"); // a backup made before there were lists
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
    write(backupDir() + "/Data/reports.dat", "the backup's index, damaged"); // another size than listed
    EXPECT_EQ(
        RestoreRun(app(), backupDir(), false, desktop).refusal(),
        "The backup does not match its list of files; restore is cancelled.\r\nOf another size than the "
        "list says (1):\r\nData/reports.dat");
    write(backupDir() + "/Data/reports.dat", "Data/reports.daX"); // damaged, same size
    write(app() + "/Data/reports.dat", "changed after the backup");
    const QStringList before = snapshot(app());

    for (bool skipSame : {false, true}) {
        CopyOutcome failed = restore(skipSame);
        ASSERT_EQ(failed.failures.size(), 1) << skipSame;
        EXPECT_EQ(RestoreRun::endMessage(failed),
                  "Restore did not complete successfully.\r\n1 file could not be copied:\r\n" + backupDir() +
                      "/Data/reports.dat: damaged: not the content the backup's list names");
        EXPECT_EQ(snapshot(app()), before) << "failed, skipSame " << skipSame;

        lastHandled = 0;
        CopyOutcome cancelled = restore(skipSame, 2);
        EXPECT_TRUE(cancelled.cancelled);
        EXPECT_TRUE(RestoreRun::endMessage(cancelled).startsWith(
            "Restore did not complete successfully.\r\nRestore cancelled by user."));
        EXPECT_EQ(snapshot(app()), before) << "cancelled, skipSame " << skipSame;
    }
    EXPECT_EQ(QDir(root.filePath("share/Orlenwick"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Tavistra"});
    EXPECT_FALSE(QFileInfo::exists(desktop.trashFolder + "/Tavistra"));
}

TEST_F(BackupRestoreTest, RestoreRefusesABackupThatLacksFilesOfItsListAndNamesThem) {
    backup(false);
    QDir(backupDir() + "/Images").removeRecursively();
    QFile::remove(backupDir() + "/Reports/000001/general.xml");
    write(backupDir() + "/Reports/000001/added.xml", "not listed");
    RestoreRun run(app(), backupDir(), false, desktop);
    EXPECT_TRUE(run.canBeChecked());
    EXPECT_EQ(run.refusal(),
              "The backup does not match its list of files; restore is cancelled.\r\n"
              "Missing from the backup (2):\r\nImages/logo.png\r\nReports/000001/general.xml\r\n"
              "Not in the list (1):\r\nReports/000001/added.xml");

    QFile::remove(backupDir() + "/backup-manifest.json");
    RestoreRun unchecked(app(), backupDir(), false, desktop);
    EXPECT_FALSE(unchecked.canBeChecked());
    EXPECT_EQ(unchecked.refusal(), "");
}

TEST_F(BackupRestoreTest, TheBackupListNamesEveryFileWithItsSizeAndDigest) {
    write(app() + "/Reports/000001/Images/photo.jpg", QByteArray(3000, 'p'));
    backup(false);
    const auto manifest = BackupManifest::read(backupDir());
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->entries().size(), 6);
    const ManifestEntry* photo = manifest->find("Reports/000001/Images/photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->size, 3000);
    EXPECT_EQ(photo->sha256, QCryptographicHash::hash(QByteArray(3000, 'p'), QCryptographicHash::Sha256));

    write(app() + "/Templates/new.xml", "a new template");
    write(app() + "/Data/reports.dat", "a changed index");
    backup(true);
    const auto updated = BackupManifest::read(backupDir());
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->entries().size(), 7);
    EXPECT_EQ(updated->find("Data/reports.dat")->sha256,
              QCryptographicHash::hash("a changed index", QCryptographicHash::Sha256));
    EXPECT_EQ(updated->find("Reports/000001/Images/photo.jpg")->sha256, photo->sha256);
    EXPECT_TRUE(updated->check(backupDir(), backup::trees()).matches());
}

TEST_F(BackupRestoreTest, ABackupThatRunsOutOfSpaceLeavesTheOldBackupWhole) {
    backup(false);
    const QStringList old = snapshot(backupDir());
    write(app() + "/Reports/000001/Images/photo.jpg", QByteArray(20000, 'p'));
    for (bool skipSame : {false, true}) {
        CopyOutcome outcome;
        {
            const test::FileSizeLimit full(8192);
            outcome = backup(skipSame);
        }
        EXPECT_FALSE(outcome.complete());
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures[0].reason, "File too large");
        EXPECT_EQ(snapshot(backupDir()), old) << "skipSame " << skipSame;
    }
}

// What a kill leaves: the run stops where the hook throws this.
struct Killed {};

class RestoreKillTest : public BackupRestoreTest {
protected:
    void SetUp() override {
        BackupRestoreTest::SetUp();
        write(app() + "/Reports/000002/general.xml", "a report only in the backup");
        write(app() + "/Data/reports.dat", "the backup's index");
        backup(false);
    }

    // The data as it was before the restore: other content than the backup's.
    void placeDataBefore() {
        QDir(app()).removeRecursively();
        QDir(desktop.trashFolder).removeRecursively();
        for (const char* name :
             {"Data/reports.dat", "Reports/000001/general.xml", "Reports/000003/general.xml"})
            write(app() + "/" + name, QByteArray("before: ") + name);
    }

    // Runs a restore that the hook stops at `step`; false when the run had fewer steps and ended whole.
    bool restoreKilledAt(bool skipSame, int step) {
        RestoreRun run(app(), backupDir(), skipSame, desktop);
        bool killed = false;
        run.setStepHook([&](int at) {
            if (at == step) {
                killed = true;
                throw Killed{};
            }
        });
        try {
            run.run({});
        } catch (const Killed&) {
        }
        return killed;
    }

    // Whatever a start-up finds besides the application folder and in it: nothing of a restore's own.
    QStringList leftovers() const {
        QStringList found = QDir(root.filePath("share/Orlenwick"))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        found.removeAll("Tavistra");
        QDirIterator it(app(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            if (entry.fileName().startsWith('.'))
                found << entry.filePath();
        }
        return found;
    }
};

TEST_F(RestoreKillTest, ARestoreKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
    for (bool skipSame : {false, true}) {
        placeDataBefore();
        const QStringList before = snapshot(app(), false);
        ASSERT_TRUE(restore(skipSame).complete());
        const QStringList after = snapshot(app(), false);
        ASSERT_NE(after, before);

        int step = 0;
        for (;; ++step) {
            placeDataBefore();
            if (!restoreKilledAt(skipSame, step))
                break;
            SwapJournal::resume(restoreJournalFile(app()), desktop); // the next start
            const QStringList found = snapshot(app(), false);
            EXPECT_TRUE(found == before || found == after)
                << "killed at step " << step << ", skipSame " << skipSame << ":\n"
                << found.join("\n").toStdString();
            EXPECT_EQ(leftovers(), QStringList()) << "killed at step " << step << ", skipSame " << skipSame;
        }
        EXPECT_GT(step, skipSame ? 6 : 8) << "every rename and removal is a step";
        EXPECT_EQ(snapshot(app(), false), after);
    }
}

TEST_F(RestoreKillTest, TheCommandLineFinishesARestoreCutShortBeforeItReadsTheData) {
    // The moment the data folder is gone and the restored copy not yet in its place.
    int step = 0;
    for (;; ++step) {
        placeDataBefore();
        ASSERT_TRUE(restoreKilledAt(false, step));
        if (!QFileInfo::exists(app()))
            break;
        SwapJournal::resume(restoreJournalFile(app()), desktop);
    }
    ASSERT_TRUE(QFileInfo::exists(RestoreRun(app(), backupDir(), false, desktop).stagingFolder()));

    test::CliRunner(root.path()).run({"list", "--all"});

    EXPECT_EQ(read(app() + "/Data/reports.dat"), "the backup's index");
    EXPECT_EQ(read(app() + "/Reports/000002/general.xml"), "a report only in the backup");
    EXPECT_FALSE(QFileInfo::exists(app() + "/Reports/000003"));
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(read(root.filePath("share/Trash/files/Tavistra/Reports/000003/general.xml")),
              "before: Reports/000003/general.xml")
        << "the data before the restore is in the trash";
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
