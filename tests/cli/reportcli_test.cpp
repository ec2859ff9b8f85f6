// tavistra-cli report html|rtf|repairs and disc, run as the real program on data folders of its own.
#include "../output/discfixture.h"
#include "clirunner.h"
#include "exifjpeg.h"
#include "output/reportfiles.h"
#include "store/inspections.h"
#include "store/reportdocuments.h"
#include "testpaths.h"
#include "toolrun.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace tavistra;

namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

// Lays out a data folder by hand, with a report R1 made from the templates, and points the program
// at it. Tests change docs in memory and must call saveFolder again before the next run, since the
// program sees the files and not this object.
class ReportCli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        // The program gets m_home as XDG_DATA_HOME, so its data has to lie in this subfolder. The
        // paths with "/.." in the tests below count on this depth: two steps up from R1 is this
        // root, three steps is Orlenwick.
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
        // R0 comes first so that a run on R1 can be seen to mark the entry with that number, not
        // simply the first one.
        TInspections index;
        index.add().ReportNo = "R0";
        index.add().ReportNo = "R1";
        index.saveToFile(root + "/Data/reports.dat");
        reportsFile = root + "/Data/reports.dat";
    }

    // Puts the command in front of the arguments: cli({"html", "R1"}) runs "report html R1", and
    // passing "disc" or "section" picks another command.
    CliRun cli(const QStringList& arguments, const QString& command = "report") const {
        test::CliRunner runner;
        runner.setVariable("XDG_DATA_HOME", m_home.path());
        const test::CliRun run = runner.run(QStringList{command} + arguments);
        return {run.exitCode, run.outText(), run.errText()};
    }

    // Imports a phone's portrait photo for a ticked roofing finding: 4,000 x 3,000 as stored, tagged to be
    // turned upright (orientation 6), its upright top quarter red.
    test::CliRun addPhoto(const QString& name) {
        // The first 1000 of 4000 columns are red, a quarter of the width. Turned clockwise the
        // picture is 3000 x 4000 and those columns become its top 1000 rows.
        QImage lying(4000, 3000, QImage::Format_RGB32);
        lying.fill(Qt::blue);
        for (int y = 0; y < lying.height(); ++y)
            for (int x = 0; x < 1000; ++x) // turned clockwise, the left side is the top
                lying.setPixel(x, y, qRgb(255, 0, 0));
        const QString picture = m_home.filePath(name);
        QFile file(picture);
        // EXPECT and not ASSERT, because an ASSERT needs a method that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::jpegBytes(lying, 6));
        file.close();
        test::CliRunner runner;
        runner.setVariable("XDG_DATA_HOME", m_home.path());
        // The finding is ticked before the photo is added so that it appears in the generated
        // report. The result of this run is dropped; the caller gets that of the photo command.
        runner.run({"section", "tick", reportFolder, "roofing", kLooseFlashing, "--on"});
        return runner.run({"photo", "add", reportFolder, "roofing", kLooseFlashing, picture});
    }

    // The path to one finding within the section: group, component and narrative names, joined by
    // " > ".
    inline static const QString kLooseFlashing = QStringLiteral("Observations > Flashings > Loose flashing");
    QString reportFolder;
    QString reportsFile;
    ReportDocuments docs;

private:
    QTemporaryDir m_home;
};

} // namespace

// A file replaced as a whole gets a new inode.
static ino_t inodeOf(const QString& path) {
    struct stat info {};
    // A file that cannot be examined gives 0, the same value that stands for "not seen yet" in the
    // test below.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(ReportCli, GeneratesPrintsEachStepAndMarksTheReportCompleted) {
    // A std::map runs in key order, so the formats are made as html, pdf, rtf, whatever their
    // order here.
    const std::map<QString, QString> results = {
        {"html", "/Report/index-1.html"}, {"rtf", "/Report/report.rtf"}, {"pdf", "/Report/report.pdf"}};
    // Each file starts with inode 0. The html run comes first and may replace both files while
    // marking the report; the pdf and rtf runs must then find the inodes recorded after it.
    std::map<QString, ino_t> markedFiles = {{reportFolder + "/general.xml", 0}, {reportsFile, 0}};
    for (const auto& [format, result] : results) {
        const CliRun run = cli({format, "R1"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // Checked with ASSERT because first() and last() must not be called on an empty list.
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.first(), "Creating cover...");
        // The steps come first and the path of the finished file is the last line, so a script can
        // pick it up there.
        EXPECT_EQ(lines.last(), reportFolder + result);
        EXPECT_TRUE(QFile::exists(lines.last()));
        // Once marked, a report made again leaves its general.xml and the index as they are.
        for (auto& [file, inode] : markedFiles) {
            if (inode) {
                EXPECT_EQ(inodeOf(file), inode) << file.toStdString();
            }
            inode = inodeOf(file);
        }
    }
    ReportDocuments saved;
    saved.loadFolder(reportFolder);
    EXPECT_EQ(saved.general().documentElement().childValue("Completed"), "Yes");
    TInspections index;
    index.loadFromFile(reportsFile);
    // R0 was not generated and must stay open, which shows that the mark goes to one entry of the
    // index.
    EXPECT_FALSE(index.item(0).Completed);
    EXPECT_TRUE(index.item(1).Completed);
}

TEST_F(ReportCli, AStopExitsWithItsMessageAndLeavesTheReportAsItWas) {
    const QString documents = QFileInfo(reportFolder + "/../../Documents").absoluteFilePath();
    // A ticked attachment whose file was never put into the Documents folder, which stops the
    // generation.
    docs.documentsList().loadFromData("<Documents><Document reference=\"Attach\" chk=\"yes\"><Title>T</Title>"
                                      "<File>gone.pdf</File></Document></Documents>");
    docs.saveFolder(reportFolder);
    const CliRun run = cli({"html", "R1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Source file not found: " + documents + "/gone.pdf  \n");
    ReportDocuments saved;
    saved.loadFolder(reportFolder);
    // The report must not count as completed when its generation stops, neither here nor for
    // anyone who opens it later.
    EXPECT_EQ(saved.general().documentElement().childValue("Completed"), "No");

    // The three refusals differ: the templates are not a report to generate, an unknown number is
    // an error with exit code 1, and an unknown format is wrong usage with exit code 2.
    EXPECT_EQ(cli({"rtf", "Master Templates"}).err, "There is no report selected.\n");
    EXPECT_EQ(cli({"rtf", "R9"}).exitCode, 1);
    EXPECT_EQ(cli({"doc", "R1"}).exitCode, 2);
}

// The command line runs without the GUI library's platform; a picture that names no resolution still
// reads as 96 dpi in report.rtf, as in the program.
TEST_F(ReportCli, RtfPicturesWithoutAResolutionReadAs96Dpi) {
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && photo.save(&buffer, "JPEG"));
    // In a JFIF file the unit follows the start marker (2 bytes), the APP0 marker (2), the length
    // (2), the "JFIF" tag with its zero (5) and the version (2), which makes offset 13.
    jpeg[13] = 0; // the JFIF density unit: none
    QFile file(reportFolder + "/Images/house.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size());
    file.close();
    docs.general().documentElement().child("Site_Information").setChildValue("Photo", "house.jpg");
    docs.saveFolder(reportFolder);
    ASSERT_EQ(cli({"rtf", "R1"}).exitCode, 0);
    QFile rtf(reportFolder + "/Report/report.rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    // The goal sizes are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so 40 x 30
    // pixels give 600 x 450.
    EXPECT_TRUE(rtf.readAll().contains("\\picw40\\pich30\\picwgoal600\\pichgoal450"));
}

// Pictures that only the image readers read, without the GUI library's platform: here a PNG photo and
// an 8-bit bitmap sketch.
TEST_F(ReportCli, RtfPicturesThatNeedTheImageReadersAreReadToo) {
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(reportFolder + "/Images/house.png", "PNG"));
    QImage sketch(12, 10, QImage::Format_Indexed8);
    // An indexed picture needs its colour table before it is filled; index 1 is white.
    sketch.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    sketch.fill(1);
    ASSERT_TRUE(sketch.save(reportFolder + "/Images/sketch.bmp", "BMP"));
    docs.general().documentElement().child("Site_Information").setChildValue("Photo", "house.png");
    // The narrative is ticked and names the sketch by file name alone, which is looked up in the
    // report's Images folder.
    docs.section(1).loadFromData("<Section name=\"Roofing\"><Observations name=\"Observations\"><Component "
                                 "name=\"C\"><Narrative name=\"n\" chk=\"yes\" sketch=\"sketch.bmp\">Text"
                                 "</Narrative></Component></Observations></Section>");
    docs.saveFolder(reportFolder);
    const CliRun run = cli({"rtf", "R1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile rtf(reportFolder + "/Report/report.rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray text = rtf.readAll();
    EXPECT_TRUE(text.contains("\\pngblip\\picw40\\pich30\\picwgoal600\\pichgoal450"));
    // The bitmap goes into the RTF as a PNG too. Its pixel size is checked but not its goal size,
    // since that depends on the resolution stored in the file.
    EXPECT_TRUE(text.contains("\\pngblip\\picw12\\pich10"));
}

// The photo of a phone: its bitmap as ever, 260 high, and an upright display copy that section show names
// and the web page shows, linked to the copy in full.
TEST_F(ReportCli, PhotoAddKeepsTheBitmapAndAnUprightDisplayCopyThatThePageLinks) {
    const test::CliRun added = addPhoto("IMG_0042.jpg");
    ASSERT_EQ(added.exitCode, 0) << added.errText().toStdString();
    // The command prints the name of the bitmap, not of the display copy, although the photo came
    // in as a JPEG.
    EXPECT_EQ(added.outText(), "IMG_0042.bmp\n");

    QImageReader bitmap(reportFolder + "/Images/IMG_0042.bmp");
    EXPECT_EQ(bitmap.format(), "bmp");
    // The upright photo is 3000 x 4000, so at 260 high its width is 260 x 3000 / 4000 = 195.
    EXPECT_EQ(bitmap.size(), QSize(195, 260));
    QImageReader display(reportFolder + "/Images/IMG_0042.jpg");
    // Applies an orientation tag if the copy has one, so the test holds whether the pixels were
    // turned or the picture is tagged.
    display.setAutoTransform(true);
    EXPECT_EQ(display.format(), "jpeg");
    const QImage upright = display.read();
    // The long side shrinks from 4000 to 1600, a factor of 0.4, and 3000 becomes 1200.
    ASSERT_EQ(upright.size(), QSize(1200, 1600));
    // The red quarter now covers rows 0 to 399, so row 100 lies in it and row 1500 in the blue.
    // The limits of 200 and 60 leave room for JPEG losses.
    EXPECT_GT(qRed(upright.pixel(600, 100)), 200);
    EXPECT_LT(qRed(upright.pixel(600, 1500)), 60);

    const QString shown = cli({"show", reportFolder, "roofing"}, "section").out;
    EXPECT_TRUE(shown.contains(R"("photo": "IMG_0042.bmp", "display": "IMG_0042.jpg", "caption": "")"))
        << shown.toStdString();

    ASSERT_EQ(cli({"html", "R1"}).exitCode, 0);
    QStringList pages;
    // The web report is split over several index pages, so the one with the photo has to be
    // searched for. The photo belongs to one finding and must show up on exactly one page.
    for (const QString& page : QDir(reportFolder + "/Report").entryList({"index-*.html"})) {
        QFile file(reportFolder + "/Report/" + page);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("IMG_0042"))
            pages << page;
    }
    ASSERT_EQ(pages.size(), 1);
    QFile page(reportFolder + "/Report/" + pages[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains(
        R"(<a href="images/IMG_0042.jpg"><img src="images/IMG_0042.jpg" width="800"></a>)"));
    QFile stored(reportFolder + "/Images/IMG_0042.jpg");
    QFile copied(reportFolder + "/Report/images/IMG_0042.jpg");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    // The page's copy must be the stored file byte for byte, not encoded a second time.
    EXPECT_EQ(copied.readAll(), stored.readAll());
}

TEST_F(ReportCli, DiscWritesTheStagedReportAsAnImageAnArchiveOrIntoAFolder) {
    // Nothing has been generated yet, so there is no report to put on a disc. The photo and both
    // formats must therefore come before the runs below.
    EXPECT_EQ(cli({"R1", "--iso", reportFolder + "/x.iso"}, "disc").err, "Cannot file report.  \n");
    ASSERT_EQ(addPhoto("IMG_0042.jpg").exitCode, 0);
    ASSERT_EQ(cli({"html", "R1"}).exitCode, 0);
    ASSERT_EQ(cli({"rtf", "R1"}).exitCode, 0);
    // Maps each path to its content, with "<dir>" standing for a folder. The output tree is
    // entered below "Report/", where the disc has to carry it.
    QMap<QString, QByteArray> expected;
    expected.insert("Report", "<dir>");
    const auto output = test::treeOf(reportFolder + "/Report");
    for (auto it = output.begin(); it != output.end(); ++it)
        expected.insert("Report/" + it.key(), it.value());
    EXPECT_TRUE(expected.contains("Report/images/IMG_0042.jpg")) << "the display copy the page links";
    const QString out = reportFolder + "/../../.."; // beside the data, not in it
    for (const QString kind : {"--iso", "--zip", "--folder"}) {
        // mid(2) drops the two dashes, so --iso writes "disciso" and is unpacked into
        // "extractediso". The three kinds stay apart that way.
        const QString target = out + "/disc" + kind.mid(2);
        const CliRun run = cli({"R1", kind, target}, "disc");
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QDir::cleanPath(target) + "\n");
        const QString extracted = out + "/extracted" + kind.mid(2);
        QProcess reader;
        if (kind == "--iso")
            reader.start("osirrox", {"-indev", target, "-extract", "/", extracted});
        else if (kind == "--zip")
            reader.start("python3", {"-m", "zipfile", "-e", target, extracted});
        // For a folder no reader was started, and waiting on a process that never started would
        // fail.
        if (kind != "--folder") {
            ASSERT_TRUE(reader.waitForFinished(60000) && reader.exitCode() == 0) << kind.toStdString();
        }
        auto tree = test::treeOf(kind == "--folder" ? target : extracted);
        // take() removes the entry as it hands it over, so the files that the disc adds are
        // checked here and the rest must equal the report's output exactly. A missing file gives
        // an empty value and fails the size check.
        for (const char* name : {"autorun.inf", "report.exe", "report-linux"})
            EXPECT_TRUE(tree.take(name).size() > 0) << name;
        EXPECT_EQ(tree, expected) << kind.toStdString();
    }
    EXPECT_EQ(cli({"R1", "--tar", out + "/x"}, "disc").exitCode, 2);

    // The root, the folder that holds the report, and a folder inside the very output being copied
    // must all be refused before anything is copied there.
    for (const QString& unsafe : {QString("/"), reportFolder + "/..", reportFolder + "/Report/images"}) {
        const CliRun refused = cli({"R1", "--folder", unsafe}, "disc");
        EXPECT_EQ(refused.exitCode, 1) << unsafe.toStdString();
        EXPECT_EQ(refused.out, "") << "no destination printed as done";
        EXPECT_TRUE(refused.err.startsWith("Cannot copy the report into ")) << refused.err.toStdString();
    }
}

// The repair list of a report given by its folder: repairs.pdf in its output folder, with the photo's
// thumbnail (kept small in the file), and the same rows as CSV; a report without such findings gets a list
// that says so.
TEST_F(ReportCli, RepairsWritesTheListAsPdfAndCsv) {
    if (!test::hasTool("pdftotext") || !test::hasTool("pdfimages"))
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString pdf = reportFolder + "/Report/repairs.pdf";
    // Runs pdftotext anew on each call, because the second run below replaces the PDF.
    const auto pdfText = [&] { return QString::fromUtf8(test::runTool("pdftotext", {pdf, "-"}).out); };

    CliRun run = cli({"repairs", "R1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, pdf + "\n");
    EXPECT_TRUE(pdfText().contains("No findings with a severity or a recommendation."))
        << pdfText().toStdString();

    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkRed);
    ASSERT_TRUE(photo.save(reportFolder + "/Images/shingles.jpg", "JPEG"));
    const XmlElement client = docs.general().documentElement().child("Client_Information").child("Client1");
    client.setChildValue("Firstname", QString::fromUtf8("Ren\u00e9e"));
    client.setChildValue("Lastname", QString::fromUtf8("Lef\u00e8vre"));
    // Both narratives are ticked, but the second has neither severity nor recommendation and so
    // must stay out of the list.
    docs.section(1).loadFromData(
        "<Section name=\"Roofing\"><Observations name=\"Observations\"><Component name=\"Shingles\">"
        "<Narrative name=\"Missing shingles\" chk=\"yes\" severity=\"repair\" advise=\"Repair / Replace\" "
        "priority=\"Within 3 months\" cost=\"Between $100.00 and $500.00\" photo=\"shingles.jpg\">Shingles "
        "are "
        "missing, exposing the deck.</Narrative><Narrative name=\"Worn\" chk=\"yes\">Worn.</Narrative>"
        "</Component></Observations></Section>");
    // This section comes after Roofing in the report, yet its safety hazard has to be listed
    // before the roofing repair: the list goes by severity first.
    docs.section(4).loadFromData(
        QString::fromUtf8("<Section name=\"Electrical\"><Observations name=\"Observations\">"
                          "<Component name=\"Receptacles\"><Narrative name=\"No GFCI\" chk=\"yes\" "
                          "severity=\"safety\" location=\"Cuisine d\u2019\u00e9t\u00e9\" "
                          "advise=\"Repair\">No ground fault protection.</Narrative></Component>"
                          "</Observations></Section>")
            .toUtf8());
    docs.saveFolder(reportFolder);
    const QString csv = QDir::cleanPath(reportFolder + "/../../../list.csv");
    // The report is named by its folder this time, not by its number as above; both must lead to
    // the same PDF.
    run = cli({"repairs", reportFolder, "--csv", csv});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, pdf + "\n" + csv + "\n");

    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    // The last row ends with a line break too, so splitting leaves an empty string at the end. The
    // roofing comment is quoted because it contains a comma; fields without a value stay as empty
    // columns.
    EXPECT_EQ(
        QString::fromUtf8(csvFile.readAll()).split("\r\n"),
        QStringList({QString::fromUtf8("\ufeffSeverity,Section,Component,Finding,Comment,Location,"
                                       "Recommendation,Priority,Cost,Photo"),
                     QString::fromUtf8("Safety Hazard,Electrical,Receptacles,No GFCI,No ground fault "
                                       "protection.,Cuisine d\u2019\u00e9t\u00e9,Repair,,,"),
                     "Repair,Roofing,Shingles,Missing shingles,\"Shingles are missing, exposing the "
                     "deck.\",,Repair / Replace,Within 3 months,Between $100.00 and $500.00,shingles.jpg",
                     ""}));

    // The PDF may wrap a text over two lines; simplified() turns each run of white space into one
    // blank so that whole phrases can be found.
    const QString text = pdfText().simplified();
    for (const char* expected : {"Repair List", "Ren\u00e9e Lef\u00e8vre", "Safety Hazard", "No GFCI",
                                 "Cuisine d\u2019\u00e9t\u00e9", "Missing shingles", "shingles.jpg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf("No GFCI"), text.indexOf("Missing shingles"));
    EXPECT_FALSE(text.contains("Worn"));
    const QList<test::PdfImage> images = test::pdfImages(pdf);
    ASSERT_EQ(images.size(), 1);
    // The photo was 400 x 300; both sides shrink by 0.8, which keeps the 4:3 shape.
    EXPECT_EQ(QSize(images[0].width, images[0].height), QSize(320, 240)) << "kept as a thumbnail";

    EXPECT_EQ(cli({"repairs", "R9"}).err, "Report directory could not be found.\n");
    // The folder "none" does not exist, so the CSV cannot be created. The run then fails even
    // though the PDF could be written.
    const CliRun unwritable = cli({"repairs", "R1", "--csv", reportFolder + "/none/list.csv"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.startsWith("Could not write " + reportFolder + "/none/list.csv"))
        << unwritable.err.toStdString();
}
