// tavistra-cli report html|rtf, run as the real program on data folders of its own.
#include "clirunner.h"
#include "output/reportfiles.h"
#include "store/inspections.h"
#include "store/reportdocuments.h"
#include "testpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace tavistra;

namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

class ReportCli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        const QString root = m_home.filePath("Orlenwick/Tavistra");
        reportFolder = root + "/Reports/R1";
        ASSERT_TRUE(QDir().mkpath(reportFolder + "/Images"));
        ASSERT_TRUE(QDir().mkpath(root + "/Documents"));
        ASSERT_TRUE(QDir().mkpath(root + "/Data"));
        ASSERT_TRUE(QDir().mkpath(root + "/Images"));
        QFile::copy(test::resourcesDir() + "/Images/index.gif", root + "/Images/index.gif");
        docs.loadFolder(test::resourcesDir() + "/Templates");
        docs.general().documentElement().setChildValue("ReportNo", "R1");
        docs.saveFolder(reportFolder);
        TInspections index;
        index.add().ReportNo = "R0";
        index.add().ReportNo = "R1";
        index.saveToFile(root + "/Data/reports.dat");
        reportsFile = root + "/Data/reports.dat";
    }

    CliRun cli(const QStringList& arguments) const {
        test::CliRunner runner;
        runner.setVariable("XDG_DATA_HOME", m_home.path());
        const test::CliRun run = runner.run(QStringList{"report"} + arguments);
        return {run.exitCode, run.outText(), run.errText()};
    }

    QString reportFolder;
    QString reportsFile;
    ReportDocuments docs;

private:
    QTemporaryDir m_home;
};

} // namespace

TEST_F(ReportCli, GeneratesPrintsEachStepAndMarksTheReportCompleted) {
    const std::map<QString, QString> results = {
        {"html", "/Report/index-1.html"}, {"rtf", "/Report/report.rtf"}, {"pdf", "/Report/report.pdf"}};
    for (const auto& [format, result] : results) {
        const CliRun run = cli({format, "R1"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.first(), "Creating cover...");
        EXPECT_EQ(lines.last(), reportFolder + result);
        EXPECT_TRUE(QFile::exists(lines.last()));
    }
    ReportDocuments saved;
    saved.loadFolder(reportFolder);
    EXPECT_EQ(saved.general().documentElement().childValue("Completed"), "Yes");
    TInspections index;
    index.loadFromFile(reportsFile);
    EXPECT_FALSE(index.item(0).Completed);
    EXPECT_TRUE(index.item(1).Completed);
}

TEST_F(ReportCli, AStopExitsWithItsMessageAndLeavesTheReportAsItWas) {
    const QString documents = QFileInfo(reportFolder + "/../../Documents").absoluteFilePath();
    docs.documentsList().loadFromData("<Documents><Document reference=\"Attach\" chk=\"yes\"><Title>T</Title>"
                                      "<File>gone.pdf</File></Document></Documents>");
    docs.saveFolder(reportFolder);
    const CliRun run = cli({"html", "R1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Source file not found: " + documents + "/gone.pdf  \n");
    ReportDocuments saved;
    saved.loadFolder(reportFolder);
    EXPECT_EQ(saved.general().documentElement().childValue("Completed"), "No");

    EXPECT_EQ(cli({"rtf", "Master Templates"}).err, "There is no report selected.\n");
    EXPECT_EQ(cli({"rtf", "R9"}).exitCode, 1);
    EXPECT_EQ(cli({"doc", "R1"}).exitCode, 2);
}
