// A finding with several photos: every report shows them in order, each with its caption, as it shows
// a single one.
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"
#include "reportfixture.h"
#include "toolrun.h"

#include <QBuffer>
#include <QImage>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// Encodes a real bitmap in memory. The two photos get different sizes, so that the images taken
// out of the PDF can be told apart.
QByteArray bitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Whether each text is found in `all` after the one before it.
::testing::AssertionResult inOrder(const QString& all, const QStringList& texts) {
    // The search goes on behind the last match, so a text listed twice must occur twice, and a
    // caption standing before its photo fails.
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = all.indexOf(text, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "not found in order: " << text.toStdString();
        from = at + text.size();
    }
    return ::testing::AssertionSuccess();
}

class FindingPhotos : public ReportFixture {};

} // namespace

TEST_F(FindingPhotos, EveryReportShowsThemInOrderEachWithItsCaption) {
    // The second place is empty: the photos are the first and the third, in that order.
    writeFile(reportFolder + "/Images/first.bmp", bitmap(320, 240));
    writeFile(reportFolder + "/Images/third.bmp", bitmap(200, 100));
    // The third photo's attributes come before the first's, so the order in the reports has to
    // follow the number in the attribute name and not the order in the XML.
    setSection(1,
               "<Observations name=\"Observations\"><Component name=\"Flashing\">"
               "<Narrative name=\"Loose\" chk=\"yes\" photo3=\"third.bmp\" caption3=\"Seen from the ridge\" "
               "photo=\"first.bmp\" caption=\"Seen from the yard\" photo2=\"\" caption2=\"none\">x"
               "</Narrative></Component></Observations>");

    ASSERT_EQ(HtmlReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    QStringList pages;
    // Pages are numbered from 1 without gaps, so the first missing file ends the loop.
    for (int number = 1; QFile::exists(outputPath(QString("index-%1.html").arg(number))); ++number)
        pages << page(number);
    const QString html = pages.join("\n");
    // A spacer row must follow each caption, which keeps the two photos apart as separate blocks.
    EXPECT_TRUE(
        inOrder(html, {"<img src=\"images/first.bmp\" height=\"260\" align=\"left\"></td></tr>",
                       "<i>Seen from the yard</i></td></tr>\n<tr><td>&nbsp;</td><td>&nbsp;</td></tr>",
                       "<img src=\"images/third.bmp\" height=\"260\" align=\"left\"></td></tr>",
                       "<i>Seen from the ridge</i></td></tr>\n<tr><td>&nbsp;</td><td>&nbsp;</td></tr>"}));
    // This caption belongs to the empty second place and must vanish with it.
    EXPECT_FALSE(html.contains("<i>none</i>"));
    EXPECT_EQ(readFile(outputPath("images/third.bmp")), readFile(reportFolder + "/Images/third.bmp"));

    ASSERT_EQ(RtfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    // The RTF names the picture files in its fields, so the file names can be searched for in its
    // text.
    EXPECT_TRUE(inOrder(fileLines("report.rtf").join("\n"),
                        {"INCLUDEPICTURE \"images/first.bmp\"", "\\i \\tab Seen from the yard\\par",
                         "INCLUDEPICTURE \"images/third.bmp\"", "\\i \\tab Seen from the ridge\\par"}));

    // The skip stands after the HTML and RTF checks, so these have already run on a machine
    // without the PDF tools.
    if (!hasTool("pdftotext") || !hasTool("pdfimages"))
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_EQ(PdfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    const QList<PdfImage> images = pdfImages(outputPath("report.pdf"));
    // Stops here on another count, because the lines below index both images.
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(QSize(images[0].width, images[0].height), QSize(320, 240));
    EXPECT_EQ(QSize(images[1].width, images[1].height), QSize(200, 100));
    // The dash makes pdftotext write to standard output, which runTool returns.
    EXPECT_TRUE(inOrder(QString::fromUtf8(runTool("pdftotext", {outputPath("report.pdf"), "-"}).out),
                        {"Seen from the yard", "Seen from the ridge"}));
}
