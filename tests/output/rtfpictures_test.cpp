// Pictures carried inside report.rtf as the results of their INCLUDEPICTURE fields.
#include "output/rtfdocument.h"
#include "output/rtfreport.h"
#include "reportfixture.h"
#include "toolrun.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tavistra;
using namespace tavistra::test;

namespace {

QImage sample(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixelColor(0, 0, Qt::white);
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct EmbeddedPicture {
    QString field; // the INCLUDEPICTURE target
    QString blip;  // "png" or "jpeg"
    int widthGoal = 0;
    QByteArray data;
};

// Every field of the document that carries its picture as the result.
QList<EmbeddedPicture> embeddedPictures(const QByteArray& rtf) {
    static const QRegularExpression field(
        "INCLUDEPICTURE \"images/([^\"]+)\"[^{}]*\\}\\{\\\\fldrslt \\{\\\\pict\\\\(png|jpeg)blip\\\\picw\\d+"
        "\\\\pich\\d+\\\\picwgoal(\\d+)\\\\pichgoal\\d+\\s*([0-9a-f\\s]+)\\}\\}\\}");
    QList<EmbeddedPicture> pictures;
    auto it = field.globalMatch(QString::fromLatin1(rtf));
    while (it.hasNext()) {
        const auto match = it.next();
        QString hex = match.captured(4);
        hex.remove(QRegularExpression("\\s"));
        pictures.append({match.captured(1), match.captured(2), match.captured(3).toInt(),
                         QByteArray::fromHex(hex.toLatin1())});
    }
    return pictures;
}

class RtfPictures : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        photo = sample(64, 48, Qt::darkGreen);
        writeFile(reportFolder + "/Images/house.jpg", encoded(photo, "JPEG"));
        writeFile(reportFolder + "/Images/p 1.png", encoded(photo, "PNG"));
        writeFile(reportFolder + "/Images/sketch-1.bmp", encoded(sample(30, 20, Qt::blue), "BMP"));
        // Wider than the page: shown narrowed to the text width.
        writeFile(imagesFolder + "/sr7.bmp", encoded(sample(2000, 100, Qt::red), "BMP"));
        site().setChildValue("Photo", "house.jpg");
        general().findChild("Summary").setChildValue("OverallRating", "7");
        setSection(1, "<Observations name=\"Observations\"><Component name=\"C\">"
                      "<Narrative name=\"n\" chk=\"yes\" photo=\"p 1.png\" sketch=\"sketch-1.bmp\">Text"
                      "</Narrative></Component></Observations>");
        ASSERT_EQ(RtfReportGenerator(sources()).run(log.callback()).outcome,
                  GenerationResult::Outcome::Completed);
    }

    QImage photo;
};

TEST_F(RtfPictures, EveryPictureFieldCarriesThePictureAsItsResult) {
    const QList<EmbeddedPicture> pictures = embeddedPictures(readFile(outputPath("report.rtf")));
    ASSERT_EQ(pictures.size(), 4);

    // The cover photo: the JPEG file's own bytes, at 96 dpi.
    EXPECT_EQ(pictures[0].field, "house.jpg");
    EXPECT_EQ(pictures[0].blip, "jpeg");
    EXPECT_EQ(pictures[0].data, readFile(reportFolder + "/Images/house.jpg"));
    EXPECT_EQ(pictures[0].widthGoal, 64 * 15);
    // PNG as it is, BMP converted to PNG with the same pixels.
    EXPECT_EQ(pictures[1].field, "p 1.png");
    EXPECT_EQ(pictures[1].data, readFile(reportFolder + "/Images/p 1.png"));
    EXPECT_EQ(pictures[2].field, "sketch-1.bmp");
    EXPECT_EQ(pictures[2].blip, "png");
    EXPECT_EQ(QImage::fromData(pictures[2].data, "PNG").convertToFormat(QImage::Format_RGB32),
              sample(30, 20, Qt::blue));
    EXPECT_EQ(pictures[3].field, "sr7.bmp");
    EXPECT_EQ(pictures[3].widthGoal, 12240 - 3 * 720);
}

TEST(RtfPicture, AFileThatIsNoPictureKeepsTheBareField) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.jpg");
    ReportFixture::writeFile(path, "not a picture");
    EXPECT_TRUE(rtfPicture(path).isEmpty());
    EXPECT_TRUE(rtfPicture(dir.filePath("missing.png")).isEmpty());
    EXPECT_FALSE(rtfPictureField("x.jpg", rtfPicture(path)).contains("fldrslt"));
}

// A JPEG file's size and resolution are read from its header; they must be what decoding it gives.
TEST(RtfPicture, JpegHeadersGiveTheDecodedSizeAndResolution) {
    QImage photo = sample(64, 48, Qt::darkGreen);
    photo.setDotsPerMeterX(2835); // 72 dpi, written into the JFIF header
    photo.setDotsPerMeterY(2835);
    const QByteArray plain = encoded(photo, "JPEG");
    ASSERT_EQ(plain.mid(6, 5), QByteArray("JFIF\0", 5));
    const auto patched = [&](int at, QByteArray bytes) {
        return QByteArray(plain).replace(at, bytes.size(), bytes);
    };
    const QByteArray exif("\xFF\xE1\x00\x08\x45\x78\x69\x66\x00\x00", 10);
    struct Case {
        const char* name;
        QByteArray file;
        int widthGoal;
        int heightGoal;
    };
    const Case cases[] = {
        {"dots per inch", plain, 64 * 20, 48 * 20},
        {"dots per centimetre", patched(13, QByteArray("\x02\x00\x32\x00\x32", 5)), 726, 544},
        {"no unit: 96 dpi", patched(13, QByteArray("\x00", 1)), 64 * 15, 48 * 15},
        {"zero density keeps 96 dpi", patched(14, QByteArray("\x00\x00", 2)), 64 * 15, 48 * 20},
        {"no JFIF block", plain.left(2) + plain.mid(20), 64 * 15, 48 * 15},
        {"Exif block, decoded", plain.left(2) + exif + plain.mid(2), 64 * 20, 48 * 20},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("p.jpg");
        ReportFixture::writeFile(path, c.file);
        const QImage decoded = QImage::fromData(c.file);
        ASSERT_FALSE(decoded.isNull()) << c.name;
        const QByteArray expected = QString("{\\pict\\jpegblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\r\n")
                                        .arg(decoded.width())
                                        .arg(decoded.height())
                                        .arg(c.widthGoal)
                                        .arg(c.heightGoal)
                                        .toLatin1();
        EXPECT_TRUE(rtfPicture(path).startsWith(expected))
            << c.name << ": " << rtfPicture(path).left(80).toStdString();
        // The goals above are the decoder's resolution in twips.
        EXPECT_EQ(c.widthGoal, qRound(decoded.width() * 1440 / (decoded.dotsPerMeterX() * 0.0254))) << c.name;
    }
}

// A word processor that does not update fields shows the pictures from the field results.
TEST_F(RtfPictures, LibreOfficeShowsThePictures) {
    if (!hasTool("soffice") || !hasTool("pdfimages"))
        GTEST_SKIP() << "LibreOffice (soffice) or pdfimages is not installed";
    QTemporaryDir profile;
    const QString out = profile.filePath("out");
    const ToolRun run = runTool("soffice",
                                {"-env:UserInstallation=file://" + profile.filePath("user"), "--headless",
                                 "--convert-to", "pdf", "--outdir", out, outputPath("report.rtf")},
                                180000);
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.err.toStdString();
    const QSet<QString> pictures = pdfPictures(out + "/report.pdf");
    EXPECT_EQ(pictures.size(), 4) << runTool("pdfimages", {"-list", out + "/report.pdf"}).out.toStdString();
    EXPECT_TRUE(pictures.contains("1:64x48")) << "the house photo on the cover";
}

} // namespace
