/*
 * Checks the two ways a staged report is delivered: packed into one zip archive, or copied into a
 * folder the user picks. Before each test, SetUp builds a disc tree from the fixture's output
 * folder in staging, and the tests hand that tree to writeReportArchive or copyStagedReport.
 * Success is judged by reading files and whole trees back from disk. Failures are provoked with
 * unusable paths or a cap on file size, then judged by the wording of the Error and by what is
 * left on disk.
 */
#include "discfixture.h"
#include "filesizelimit.h"
#include "output/discstaging.h"
#include "output/reportarchive.h"
#include "output/stagedcopy.h"
#include "support/error.h"

#include <QProcess>

namespace tavistra::test {
namespace {

struct SilentProgress : StagingProgress {
    void started(qint64) override {}
    bool copying(const QString&, const QString&) override { return true; }
};

class ReportExportTest : public DiscFixture {
public:
    void SetUp() override {
        DiscFixture::SetUp();
        SilentProgress progress;
        // The fixture's SetUp has to run first, because output and staging come from it.
        DiscStaging(output, staging, {}).prepare(progress);
    }
};

TEST_F(ReportExportTest, TheArchiveKeepsTheLinuxLauncherExecutable) {
    const QString zip = path("report.zip");
    // The name is already taken by bytes that are no zip. Had they been left in place, Python
    // could not open the file.
    writeFile(zip, "an older archive");
    writeReportArchive(staging, zip);
    QProcess python;
    // The upper 16 bits of external_attr hold the Unix mode. The shift binds tighter than the
    // mask, which drops the file type: 0o100755 becomes 0o755.
    python.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "print(oct(z.getinfo('report-linux').external_attr >> 16 & 0o777))\n",
                             zip});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "0o755")
        << python.readAllStandardError().toStdString();
}

// The reason after "Cannot write the archive «path»: ".
QString archiveFailure(const QString& staging, const QString& zip) {
    try {
        writeReportArchive(staging, zip);
    } catch (const Error& error) {
        // Cuts by the length of the expected opening without comparing it. A message shorter than
        // that gives an empty string.
        return error.message().mid(QStringLiteral("Cannot write the archive %1: ").arg(zip).size());
    }
    // Returned when nothing was thrown, so a test that expects a certain reason fails visibly.
    return "<written>";
}

TEST_F(ReportExportTest, AnArchiveThatCannotBeWrittenSaysWhy) {
    EXPECT_NE(archiveFailure(staging, path("no such folder/report.zip")), "");
    const test::FileSizeLimit full(4096);
    EXPECT_EQ(archiveFailure(staging, path("report.zip")), "File too large");
    // A write that breaks off must not leave half an archive under the final name.
    EXPECT_FALSE(QFileInfo::exists(path("report.zip")));
}

TEST_F(ReportExportTest, CopyingIntoAFolderReplacesTheReportAndKeepsEverythingElse) {
    const QString stick = path("stick");
    writeFile(stick + "/photos/holiday.jpg", "mine");
    writeFile(stick + "/Report/index-1.html", "an older report");
    writeFile(stick + "/Report/gone.html", "from the older report");
    copyStagedReport(staging, stick, {});

    EXPECT_EQ(readAll(stick + "/photos/holiday.jpg"), "mine");
    // treeOf lists folders as well as files, so both the photo and its folder are taken out before
    // comparing. Equality with staging then proves that index-1.html was replaced and gone.html
    // removed.
    auto tree = treeOf(stick);
    tree.remove("photos/holiday.jpg");
    tree.remove("photos");
    EXPECT_EQ(tree, treeOf(staging));
    EXPECT_TRUE(QFileInfo(stick + "/report-linux").isExecutable());
}

TEST_F(ReportExportTest, CopyingRefusesTheDataTheSystemAndTheHomeFolder) {
    const QString data = path("Tavistra/Data");
    writeFile(data + "/config.dat", "keep");
    // The data folder is tried as itself, as its parent and as a folder inside it. The staging
    // entry would copy the report into its own source, and the empty string is no folder at all.
    const QStringList unsafe{"/",
                             "/usr/share/tavistra-report",
                             QDir::homePath(),
                             data,
                             path("Tavistra"),
                             data + "/Report",
                             staging + "/Report/images",
                             ""};
    for (const QString& folder : unsafe) {
        try {
            copyStagedReport(staging, folder, {data});
            ADD_FAILURE() << "copied into " << folder.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().startsWith("Cannot copy the report into " + folder + ": "))
                << error.message().toStdString();
        }
    }
    // The refusals must come before anything is created: no Report folder may appear beside or
    // inside Data.
    EXPECT_EQ(treeOf(path("Tavistra")).keys(), (QStringList{"Data", "Data/config.dat"}));
    EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + "/Report"));
}

TEST_F(ReportExportTest, AFolderCopyThatFailsLeavesTheFolderAsItWasAndSaysWhy) {
    const QString stick = path("stick");
    writeFile(stick + "/Report/index-1.html", "an older report");
    // 3 << 20 is 3145728 bytes, above the limit of 2097152 set below, so this one picture fails
    // while smaller files can be written.
    writeFile(staging + "/Report/images/panorama.jpg", QByteArray(3 << 20, 'p'));
    const auto before = treeOf(stick);
    const QString fresh = path("new stick/report");
    // One target holds an older report that must survive, the other does not exist yet and must
    // not remain after the failure.
    for (const QString& folder : {stick, fresh}) {
        const test::FileSizeLimit full(2 << 20); // room for the launchers, not for the panorama
        try {
            copyStagedReport(staging, folder, {});
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().startsWith("The report was not copied into " + folder + ". "));
            EXPECT_TRUE(error.message().endsWith(
                "1 file could not be copied: Report/images/panorama.jpg: File too large."))
                << error.message().toStdString();
        }
    }
    EXPECT_EQ(treeOf(stick), before);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(ReportExportTest, NamesNearTheFileSystemsLimitAreCopied) {
    // Each é takes two bytes in UTF-8, so 123 of them and the four of .jpg make 250. With the
    // usual limit of 255 bytes a name, a temporary name made by adding more than five bytes would
    // fail.
    const QString longName = QString(123, QChar(0xe9)) + ".jpg"; // 250 bytes
    writeFile(staging + "/Report/images/" + longName, "a photo with a long name");
    copyStagedReport(staging, path("stick"), {});
    EXPECT_EQ(readAll(path("stick/Report/images/") + longName), "a photo with a long name");
}

} // namespace
} // namespace tavistra::test
