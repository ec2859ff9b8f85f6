// backup, restore and service-load through the built tavistra-cli.
#include "clirunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class ToolsCliTest : public ::testing::Test {
protected:
    CliResult run(const QStringList& arguments) {
        const test::CliRun done = test::CliRunner(home.path()).run(arguments);
        return {done.exitCode, done.outText(), done.errText()};
    }
    QString data(const QString& path) const { return home.filePath("share/Orlenwick/Tavistra/" + path); }
    void write(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir home;
};

TEST_F(ToolsCliTest, BackupTwiceThenRestore) {
    for (const char* name : {"Data/reports.dat", "Reports/RPT000001/general.xml", "Templates/roofing.xml"})
        write(data(name), name);
    const QString backup = home.filePath("usb/Backup");

    const CliResult first = run({"backup", backup});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, "Copied 3, skipped 0 of 3 files.\nAll files backed up successfully.\n");
    const CliResult second = run({"backup", backup, "--skip-same"});
    EXPECT_EQ(second.out, "Copied 0, skipped 3 of 3 files.\nAll files backed up successfully.\n");

    write(data("Data/reports.dat"), "changed");
    const CliResult unconfirmed = run({"restore", backup});
    EXPECT_EQ(unconfirmed.exitCode, 2);
    EXPECT_EQ(read(data("Data/reports.dat")), "changed");

    const CliResult restored = run({"restore", backup, "--skip-same", "--yes"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(restored.out, "Copied 1, skipped 2 of 3 files.\nAll files restored successfully.\n");
    EXPECT_EQ(read(data("Data/reports.dat")), "Data/reports.dat");
}

TEST_F(ToolsCliTest, FailuresGiveANonZeroExitAndNameTheFile) {
    write(data("Data/reports.dat"), "index");
    const QString backup = home.filePath("usb/Backup");
    ASSERT_EQ(run({"backup", backup}).exitCode, 0);
    const QString broken = backup + "/Data/contacts.dat";
    ASSERT_TRUE(QFile::link(home.filePath("nowhere"), broken));
    write(data("Data/reports.dat"), "changed");

    const CliResult result = run({"restore", backup, "--yes"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("1 file could not be copied:\n" + broken)) << result.err.toStdString();
    EXPECT_EQ(read(data("Data/reports.dat")), "changed");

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
    const CliResult bad = run({"service-load", "--area", "1.5"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "'1.5' is not a valid integer value\n");
    EXPECT_EQ(run({"service-load", "--garage"}).exitCode, 2);
}

} // namespace
} // namespace tavistra
