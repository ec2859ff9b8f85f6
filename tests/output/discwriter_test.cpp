/*
 * Stages a report's files, lets DiscWriter turn the staging folder into an ISO image, and reads
 * that image back with xorriso and osirrox, which must be installed. The fixture prepares the
 * staging folder and works out the image path before the test body starts. Other cases end the
 * write by a cancel or a bad source folder and check that no image file stays behind. The progress
 * parser and the command line are tested as plain functions, without a process.
 */
#include "discfixture.h"
#include "output/discstaging.h"
#include "output/discwriter.h"

#include <QProcess>
#include <QSignalSpy>

namespace tavistra::test {
namespace {

struct SilentProgress : StagingProgress {
    void started(qint64) override {}
    bool copying(const QString&, const QString&) override { return true; }
};

// Merges both output channels, as the checks read messages and listings alike. On a wrong exit
// code the output goes into the failure message and the caller gets an empty string.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    return QString::fromLocal8Bit(process.readAll());
}

class DiscWriterTest : public DiscFixture {
public:
    void SetUp() override {
        DiscFixture::SetUp();
        SilentProgress progress;
        DiscStaging(output, staging, {}).prepare(progress);
        image = discImagePath(staging, "RPT000001");
    }
    QString image;
};

TEST_F(DiscWriterTest, TheImageReadsBackAsTheStagingFolderFileByFile) {
    EXPECT_EQ(image, path("Documents/Tavistra/Inspection Report RPT000001.iso"));
    DiscWriter writer;
    writer.writeImage(staging, image);
    ASSERT_TRUE(writer.waitForFinished()) << writer.errorMessage().toStdString();

    // The finished image must stand under its final name with no partial file beside it.
    EXPECT_FALSE(QFile::exists(image + ".part"));
    const QString listing = run("xorriso", {"-indev", image, "-find", "/", "-type", "f"});
    EXPECT_TRUE(listing.contains("'/Report/Documents/Roof care.pdf'")) << listing.toStdString();
    EXPECT_TRUE(run("xorriso", {"-indev", image, "-pvd_info"}).contains("Volume Id    : Inspection Report"));

    const QString extracted = path("extracted");
    // Called as osirrox, xorriso permits copying from the image to disk.
    run("osirrox", {"-indev", image, "-extract", "/", extracted});
    EXPECT_EQ(treeOf(extracted), treeOf(staging));
    EXPECT_TRUE(QFileInfo(extracted + "/report-linux").isExecutable());
}

TEST_F(DiscWriterTest, CancelLeavesNoImage) {
    DiscWriter writer;
    QSignalSpy finished(&writer, &DiscWriter::finished);
    writer.writeImage(staging, image);
    // Cancels straight after the start, with no event loop run in between; finished must still
    // come exactly once.
    writer.cancel();
    EXPECT_FALSE(writer.waitForFinished());
    EXPECT_TRUE(writer.wasCancelled());
    // waitForFinished() is false for a cancel and a failure alike, so wasCancelled() and the empty
    // message tell them apart.
    EXPECT_TRUE(writer.errorMessage().isEmpty());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(QFile::exists(image));
    EXPECT_FALSE(QFile::exists(image + ".part"));
}

TEST_F(DiscWriterTest, AFailureCarriesXorrisosOwnMessageAndLeavesNoImage) {
    DiscWriter writer;
    writer.writeImage(path("no such folder"), image);
    EXPECT_FALSE(writer.waitForFinished());
    EXPECT_FALSE(writer.wasCancelled());
    EXPECT_TRUE(writer.errorMessage().startsWith("xorriso : ")) << writer.errorMessage().toStdString();
    EXPECT_TRUE(writer.errorMessage().contains("no such folder")) << writer.errorMessage().toStdString();
    EXPECT_FALSE(QFile::exists(image));
    EXPECT_FALSE(QFile::exists(image + ".part"));
}

TEST(DiscWriterProgressTest, ReadsThePercentageOfWritingLines) {
    // The fifo and buf figures are percentages too, so the one after the seconds must be taken;
    // 8.8 is cut to 8.
    EXPECT_EQ(DiscWriter::percentOf("xorriso : UPDATE : Writing:       1360s    8.8%   fifo   0%  buf  50%"),
              8);
    EXPECT_EQ(DiscWriter::percentOf("xorriso : UPDATE : Writing:      15424s  100.0%   fifo 100%  buf  50%"),
              100);
    EXPECT_EQ(DiscWriter::percentOf("xorriso : UPDATE :       5 files added in 1 seconds"), std::nullopt);
    EXPECT_EQ(DiscWriter::percentOf("Media summary: 1 session, 15256 data blocks, 29.8m data"), std::nullopt);
}

// No recorder here: the disc's command line is all that can be checked.
TEST(DiscWriterArgumentsTest, ADiscIsBlankedAsNeededAndEjected) {
    const QStringList disc = DiscWriter::arguments("/s/Temp", "/dev/sr0", true);
    // Joined into one text, so that the order of the options is checked as well.
    EXPECT_TRUE(disc.join(' ').contains("-outdev /dev/sr0 -blank as_needed"));
    EXPECT_TRUE(disc.join(' ').endsWith("-commit -eject all"));
}

} // namespace
} // namespace tavistra::test
