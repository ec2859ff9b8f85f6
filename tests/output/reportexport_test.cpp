#include "discfixture.h"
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
        DiscStaging(output, staging, {}).prepare(progress);
    }
};

TEST_F(ReportExportTest, TheArchiveKeepsTheLinuxLauncherExecutable) {
    const QString zip = path("report.zip");
    writeFile(zip, "an older archive");
    writeReportArchive(staging, zip);
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "print(oct(z.getinfo('report-linux').external_attr >> 16 & 0o777))\n",
                             zip});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "0o755")
        << python.readAllStandardError().toStdString();
}

TEST_F(ReportExportTest, AnArchiveThatCannotBeWrittenSaysWhy) {
    EXPECT_THROW(writeReportArchive(staging, path("no such folder/report.zip")), Error);
}

TEST_F(ReportExportTest, CopyingIntoAFolderReplacesTheReportAndKeepsEverythingElse) {
    const QString stick = path("stick");
    writeFile(stick + "/photos/holiday.jpg", "mine");
    writeFile(stick + "/Report/index-1.html", "an older report");
    EXPECT_TRUE(copyStagedReport(staging, stick).isEmpty());

    EXPECT_EQ(readAll(stick + "/photos/holiday.jpg"), "mine");
    auto tree = treeOf(stick);
    tree.remove("photos/holiday.jpg");
    tree.remove("photos");
    EXPECT_EQ(tree, treeOf(staging));
    EXPECT_TRUE(QFileInfo(stick + "/report-linux").isExecutable());

    EXPECT_THROW(copyStagedReport(staging, staging + "/Report/images"), Error);
}

} // namespace
} // namespace tavistra::test
