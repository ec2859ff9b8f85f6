// backup, restore and service-load through the built tavistra-cli.
#include "clirunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// The outcome of one run with its output already decoded, so that the tests can compare it with
// plain literals.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class ToolsCliTest : public ::testing::Test {
protected:
    // Builds a new runner for each call but always on the same `home`, so one run affects the next
    // only through the files it leaves there.
    CliResult run(const QStringList& arguments) {
        const test::CliRun done = test::CliRunner(home.path()).run(arguments);
        return {done.exitCode, done.outText(), done.errText()};
    }
    // Must agree with CliRunner, which sets XDG_DATA_HOME to "share" below the home; otherwise the
    // tests would prepare files that the program never looks at.
    QString data(const QString& path) const { return home.filePath("share/Orlenwick/Tavistra/" + path); }
    void write(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& path) {
        QFile file(path);
        // The marker keeps a file that is absent or cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir home;
};

TEST_F(ToolsCliTest, BackupTwiceThenRestore) {
    // Each file holds its own relative path as content, so a later read shows whether the original
    // came back.
    for (const char* name : {"Data/reports.dat", "Reports/RPT000001/general.xml", "Templates/roofing.xml"})
        write(data(name), name);
    const QString backup = home.filePath("usb/Backup");

    const CliResult first = run({"backup", backup});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, "Copied 3, skipped 0 of 3 files.\nAll files backed up successfully.\n");
    const CliResult second = run({"backup", backup, "--skip-same"});
    EXPECT_EQ(second.out, "Copied 0, skipped 3 of 3 files.\nAll files backed up successfully.\n");

    write(data("Data/reports.dat"), "changed");
    // Without --yes the restore ends with 2 before it touches the data, so the edit is still
    // there.
    const CliResult unconfirmed = run({"restore", backup});
    EXPECT_EQ(unconfirmed.exitCode, 2);
    EXPECT_EQ(read(data("Data/reports.dat")), "changed");

    // Only reports.dat was changed since the backup, hence 1 copied and 2 skipped of 3.
    const CliResult restored = run({"restore", backup, "--skip-same", "--yes"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(restored.out, "Copied 1, skipped 2 of 3 files.\nAll files restored successfully.\n");
    EXPECT_EQ(read(data("Data/reports.dat")), "Data/reports.dat");
}

TEST_F(ToolsCliTest, ARestoreRefusesAnIncompleteBackupAndAsksForAnUncheckedOne) {
    write(data("Data/reports.dat"), "index");
    write(data("Reports/RPT000001/general.xml"), "report");
    const QString backup = home.filePath("usb/Backup");
    ASSERT_EQ(run({"backup", backup}).exitCode, 0);
    // The list of files in the backup still names this report, which is what makes the backup
    // incomplete.
    ASSERT_TRUE(QFile::remove(backup + "/Reports/RPT000001/general.xml"));
    write(data("Data/reports.dat"), "changed");

    // --yes agrees to the replacement but does not get past a failed comparison. The unchanged
    // index shows that the comparison comes before any copying.
    const CliResult incomplete = run({"restore", backup, "--yes"});
    EXPECT_EQ(incomplete.exitCode, 1);
    EXPECT_EQ(incomplete.err,
              "The backup does not match its list of files; restore is cancelled.\nMissing from "
              "the backup (1):\nReports/RPT000001/general.xml\n");
    EXPECT_EQ(read(data("Data/reports.dat")), "changed");

    ASSERT_TRUE(QFile::remove(backup + "/backup-manifest.json")); // as made before there were lists
    const CliResult unchecked = run({"restore", backup, "--yes"});
    // 2 rather than 1, because another option on the command line can settle it.
    EXPECT_EQ(unchecked.exitCode, 2);
    EXPECT_TRUE(unchecked.err.contains("Add --unchecked to restore it anyway."))
        << unchecked.err.toStdString();
    EXPECT_EQ(read(data("Data/reports.dat")), "changed");
    // The report is still absent from the backup, yet without a list nothing can tell, so the
    // restore succeeds.
    const CliResult accepted = run({"restore", backup, "--yes", "--unchecked"});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    EXPECT_EQ(read(data("Data/reports.dat")), "index");

    const CliResult inside = run({"backup", data("Data/Backup")});
    EXPECT_EQ(inside.exitCode, 1);
    EXPECT_TRUE(inside.err.startsWith("The backup directory cannot be inside the data directory:"));
}

TEST_F(ToolsCliTest, ServiceLoadPrintsTheWindowsSentence) {
    EXPECT_EQ(run({"service-load"}).out, "Total of house load is 20.8 amps.\n");
    EXPECT_EQ(run({"service-load", "--area", "1500", "--stove", "--dryer", "--water-heater"}).out,
              "Total of house load is 57.3 amps.\n");
    EXPECT_EQ(run({"service-load", "--stoves", "2", "--sauna", "12.5"}).out,
              "Total of house load is 45.8 amps.\n");
    // The option is known and its value is refused by the command itself, so this ends with 1; the
    // unknown --garage below ends with 2.
    const CliResult bad = run({"service-load", "--area", "1.5"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "'1.5' is not a valid integer value\n");
    EXPECT_EQ(run({"service-load", "--garage"}).exitCode, 2);
}

} // namespace
} // namespace tavistra
