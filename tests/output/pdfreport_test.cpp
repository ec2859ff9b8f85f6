// report.pdf read back with poppler's tools: its text, pages, index numbers, pictures and fonts.
#include "output/pdfreport.h"
#include "reportfixture.h"
#include "toolrun.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// Each test generates report.pdf from a small report with known names, texts and pictures, then
// reads the file back from disk and compares what is found with what was put in. The fixture
// writes the pictures and the XML before the test body, which may change either before it calls
// run(). The readers text(), pdfImages() and pageOfTitle() look at whatever file is there, so they
// are of use only after a run. Progress texts gather in the shared log, which can also ask for a
// cancel.
QByteArray encoded(int width, int height, QColor colour, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class PdfReport : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // A skip here ends the set-up at once, and the test body is then not run either.
        if (!hasTool("pdftotext") || !hasTool("pdfimages") || !hasTool("pdffonts"))
            GTEST_SKIP() << "poppler-utils is not installed";
        // The three pictures differ in size (300 x 200, 320 x 240, 200 x 100), so the size listed
        // for a picture in the PDF is enough to tell which file it came from.
        writeFile(reportFolder + "/Images/house.jpg", encoded(300, 200, Qt::darkGreen, "JPEG"));
        writeFile(reportFolder + "/Images/photo.jpg", encoded(320, 240, Qt::red, "JPEG"));
        writeFile(reportFolder + "/Images/sketch.png", encoded(200, 100, Qt::blue, "PNG"));
        site().setChildValue("Photo", "house.jpg");
        const XmlElement client1 = general().findChild("Client_Information").findChild("Client1");
        client1.setChildValue("Firstname", QString::fromUtf8("Ren\u00e9e"));
        client1.setChildValue("Lastname", QString::fromUtf8("Lef\u00e8vre"));
        // One narrative carries the difficult text: a euro sign and a Han character outside
        // Latin-1, escaped markup that the XML reader turns back into plain characters, and two
        // private use characters around an x.
        setSection(1, QString::fromUtf8(
                          "<Observations name=\"Observations\"><Component name=\"Flashing\">"
                          "<Narrative name=\"Loose\" chk=\"yes\" cost=\"\u20ac 300\" photo=\"photo.jpg\" "
                          "caption=\"\u6f22 seen\" sketch=\"sketch.png\">Lifted &lt;b&gt;edge &amp; "
                          "\ue000x\ue001</Narrative></Component></Observations>"));
    }

    GenerationResult run() { return PdfReportGenerator(sources()).run(log.callback()); }
    QString pdf() const { return outputPath("report.pdf"); }
    // Page 0 stands for the whole document; any other number is given as both first and last page.
    // The closing "-" sends the text to standard output instead of a file, and it must follow the
    // PDF's name.
    QString text(int page = 0) const {
        QStringList arguments;
        if (page > 0)
            arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
        return QString::fromUtf8(runTool("pdftotext", arguments << pdf() << "-").out);
    }
    // The page whose text starts (after the page header) with the title.
    int pageOfTitle(const QString& title, int pages) const {
        // The list's contains() compares whole lines, so "Roofing" does not match "Roofing
        // General", and a title below the fourth line does not count. Pages start at 1, which
        // leaves 0 free to mean not found.
        for (int page = 1; page <= pages; ++page) {
            if (text(page).split('\n').mid(0, 4).contains(title))
                return page;
        }
        return 0;
    }
};

TEST_F(PdfReport, TextsPicturesAndFontsAreInTheFile) {
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    const QString all = text();
    // The escaped tag has to show as the literal characters <b>, and the private use characters
    // around the x have to leave no trace, which is why the last words looked for are "edge & x".
    for (const char* expected : {"Ren\u00e9e Lef\u00e8vre", "\u20ac 300", "\u6f22 seen", "Lifted <b>edge & x",
                                 "Inspection Report", "Roofing Observations", "Recommend Reading"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;

    // The house photo on the cover, the observation's photo and sketch: each shown once.
    const QList<PdfImage> images = pdfImages(pdf());
    // The checks below index into this list, so a wrong count has to end the test here.
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(QSize(images[0].width, images[0].height), QSize(300, 200));
    EXPECT_EQ(QSize(images[1].width, images[1].height), QSize(320, 240));
    EXPECT_EQ(QSize(images[2].width, images[2].height), QSize(200, 100));
    EXPECT_EQ(images[1].page, images[2].page);

    const QString fonts = QString::fromUtf8(runTool("pdffonts", {pdf()}).out);
    // The first two lines pdffonts prints are the column names and a rule.
    const QStringList fontLines = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fontLines.isEmpty());
    // The "embedded" column is counted from the end because a font type may itself hold a space.
    // In "Name CID TrueType Identity-H yes yes yes 12 0" there are nine words, and index 9 - 5 = 4
    // is the first "yes"; after it come the subset and Unicode columns and the two numbers of the
    // object ID.
    for (const QString& line : fontLines)
        EXPECT_EQ(line.split(' ', Qt::SkipEmptyParts).value(line.split(' ', Qt::SkipEmptyParts).size() - 5),
                  "yes")
            << "not embedded: " << line.toStdString();
}

// Pictures are decoded only as their page is drawn: one shown twice is still drawn both times, and a
// file that is no picture is left out while the rest of the report is written.
TEST_F(PdfReport, APictureShownTwiceIsDrawnTwiceAndOneThatIsNoPictureIsLeftOut) {
    writeFile(reportFolder + "/Images/sketch.png", "not a picture");
    // The cover now uses the observation's own photo, so the two drawings have the same size and
    // only their pages tell them apart.
    site().setChildValue("Photo", "photo.jpg");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    const QList<PdfImage> images = pdfImages(pdf());
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_GT(images[1].page, 1);
    for (const PdfImage& image : images)
        EXPECT_EQ(QSize(image.width, image.height), QSize(320, 240));
    // This caption belongs to the narrative whose sketch cannot be decoded, so finding it shows
    // that the finding itself was kept.
    EXPECT_TRUE(text().contains(QString::fromUtf8("\u6f22 seen")));
}

// A photo with a display copy is shown sharp: at the width of the text beside the photos' indent (seven
// inches), never under 150 pixels to the inch, a portrait one short enough to share a page; a photo
// without one keeps its bitmap, 260 high.
TEST_F(PdfReport, DisplayCopiesAreShownAtTheTextsWidthAndNoLessThan150Dpi) {
    // The densities follow from the placed size. Wide: 1600 / 7 inches is 228.6. Small: 800 / 7
    // would be only 114, so it is narrowed to 800 / 150 = 5.33 inches. Tall: 600 units at 96 to
    // the inch are 6.25 inches, and 1600 / 6.25 = 256.
    const struct {
        const char* name;
        QSize display; // none: a photo of before display copies
        QSize shown;
        int ppi;
    } cases[] = {
        {"wide", {1600, 1200}, {1600, 1200}, 229}, // 7 inches
        {"small", {800, 600}, {800, 600}, 150},    // 5 1/3 inches
        {"tall", {1200, 1600}, {1200, 1600}, 256}, // 600 units high: 4.7 inches wide
        {"old", {}, {346, 260}, 96},
    };
    QString narratives;
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Every case gets a bitmap, and the narrative names only that. The JPEG shares its base
        // name, so the generator has to find it by itself; a default QSize is invalid, so "old"
        // gets none.
        writeFile(reportFolder + "/Images/" + name + ".bmp", encoded(346, 260, Qt::gray, "BMP"));
        if (c.display.isValid())
            writeFile(reportFolder + "/Images/" + name + ".jpg",
                      encoded(c.display.width(), c.display.height(), Qt::darkRed, "JPEG"));
        narratives += "<Narrative name=\"" + name + "\" chk=\"yes\" photo=\"" + name + ".bmp\">x</Narrative>";
    }
    setSection(1, "<Observations name=\"Observations\"><Component name=\"C\">" + narratives +
                      "</Component></Observations>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    const QList<PdfImage> images = pdfImages(pdf());
    ASSERT_EQ(images.size(), 5) << "the house photo and the four photos";
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Index 0 is the house photo on the cover, so the cases start at 1, in the order of their
        // narratives.
        const PdfImage& image = images[qsizetype(i) + 1];
        SCOPED_TRACE(cases[i].name);
        // The pixel size equals that of the source file, which shows that the picture is scaled by
        // its placement and not resampled.
        EXPECT_EQ(QSize(image.width, image.height), cases[i].shown);
        EXPECT_NEAR(image.xPpi, cases[i].ppi, 1);
    }
}

TEST_F(PdfReport, OnlyWebAndMailAddressesBecomeLinks) {
    linkEveryWebsite();
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    // Links are searched for in the raw bytes, which works only while the PDF holds them
    // uncompressed. The loop over the linked addresses would fail if that changed, so the check
    // for absent links cannot pass merely because nothing is readable.
    const QByteArray bytes = readFile(pdf());
    const QString all = text();
    for (const QString& site : linkedWebsites())
        EXPECT_TRUE(bytes.contains("/URI (" + site.toLatin1() + ")")) << site.toStdString();
    for (const QString& site : unlinkedWebsites()) {
        EXPECT_TRUE(all.contains(site)) << site.toStdString();
        // The search text has no closing parenthesis, so a link that only begins with the address
        // is caught too.
        EXPECT_FALSE(bytes.contains("/URI (" + site.toLatin1())) << site.toStdString();
    }
}

// A narrative of a whole book's length, as one word or as ordinary lines, still makes a report in
// moments: the text is cut with a note saying so, and a long word breaks where the line ends.
TEST_F(PdfReport, LongNarrativesAreCutWithANote) {
    const QString line = "The flashing at the north valley is lifted and should be refastened soon.\r\n";
    // A line is 75 characters with its line break, so 133,333 whole lines make 9,999,975
    // characters.
    const QString lines = line.repeated(10'000'000 / line.size());
    const QString word = "Begin" + QString(1'000'000, 'x');
    setSection(1, "<Observations name=\"Observations\"><Component name=\"Flashing\">"
                  "<Narrative name=\"Word\" chk=\"yes\">" +
                      word +
                      "</Narrative>"
                      "<Narrative name=\"Lines\" chk=\"yes\">" +
                      lines + "</Narrative></Component></Observations>");
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    EXPECT_LT(clock.elapsed(), 60000);
    // Joining all white space into single spaces lets the note be found even where it wraps.
    const QString all = text().simplified();
    // Only twenty letters are looked for, as the word is broken at line ends and a longer run
    // would be interrupted.
    EXPECT_TRUE(all.contains("Begin" + QString(20, 'x')));
    // The first 100,000 characters are kept. The word has 1,000,005, so its note must say 900,005;
    // the lines' note must say 9,899,975.
    for (const qsizetype size : {word.size(), lines.size()})
        EXPECT_TRUE(
            all.contains(QString::number(size - 100000) + " more characters of this text are left out"));
}

TEST_F(PdfReport, TheIndexGivesThePagesThePartsStartOn) {
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    const QString info = QString::fromUtf8(runTool("pdfinfo", {pdf()}).out);
    // Takes what stands between "Pages:" and the end of that line. The expected 24 is 1 + 1 + 1 +
    // 18 + 1 + 1 + 1.
    const int pages = info.section("Pages:", 1).section('\n', 0, 0).trimmed().toInt();
    // Cover, index, general information, 9 x (general, description), one observation, summary, reading.
    EXPECT_EQ(pages, 24);

    QMap<QString, int> indexed;
    for (const QString& line :
         QString::fromUtf8(runTool("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf(), "-"}).out)
             .split('\n')) {
        // An entry is a line with words before a final number: "General Information 3" is stored
        // as "General Information" with 3, while a lone page number is passed over. A blank line
        // still splits into one empty word, so last() has something to return.
        const QStringList words = line.simplified().split(' ');
        bool number = false;
        const int page = words.last().toInt(&number);
        if (number && words.size() > 1)
            indexed.insert(words.mid(0, words.size() - 1).join(' '), page);
    }
    EXPECT_EQ(indexed.value("Cover Page"), 1);
    EXPECT_EQ(indexed.value("General Information"), pageOfTitle("General Information", pages));
    EXPECT_EQ(indexed.value("Roofing"), pageOfTitle("Roofing General", pages));
    EXPECT_EQ(indexed.value("Exterior"), pageOfTitle("Exterior General", pages));
    EXPECT_EQ(indexed.value("Summary"), pageOfTitle("Report Summary", pages));
    EXPECT_EQ(indexed.value("Recommend Reading"), pages);
    // A section's index number is that of its general page; the description follows, and the
    // observations come two pages after the start.
    EXPECT_EQ(pageOfTitle("Roofing Observations", pages), indexed.value("Roofing") + 2);
}

TEST_F(PdfReport, StepsAsTheRtfReportAndACancelStillWritesTheFile) {
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    EXPECT_EQ(log.texts().first(), "Creating cover...");
    EXPECT_EQ(log.texts().mid(log.texts().size() - 2),
              QStringList({"Saving report...", "Opening report..."}));
    EXPECT_EQ(log.steps.last().position, ProgressStep::kMaximum);

    // Without the first run's file, the text read below can come only from the cancelled run.
    QFile::remove(pdf());
    log = {};
    // The cancel comes as the index begins, when the cover is done, so the file holds the cover's
    // title and nothing of the later parts.
    log.cancelAt = "Creating index...";
    EXPECT_EQ(run().outcome, GenerationResult::Outcome::Cancelled);
    EXPECT_TRUE(text().contains("Inspection Report"));
    EXPECT_FALSE(text().contains("General Information"));

    FakeDesktop desktop;
    // This generator is never run: opening needs only the path of the file an earlier run left.
    const PdfReportGenerator generator(sources());
    generator.openResult(desktop);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_TRUE(desktop.calls[0].target.endsWith("/Report/report.pdf"));
    EXPECT_EQ(generator.caption(), "Generating PDF Report...");
}

} // namespace
