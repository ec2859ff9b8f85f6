// Pictures carried inside report.rtf as the results of their INCLUDEPICTURE fields.
#include "output/bitmappng.h"
#include "output/picturedecoding.h"
#include "output/rtfdocument.h"
#include "output/rtfreport.h"
#include "reportfixture.h"
#include "toolrun.h"

#include <QBuffer>
#include <QFileInfo>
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

// A photo with a display copy links to it, copied whole into images/, and carries it narrowed to 800
// pixels: report.rtf holds every picture in hexadecimal. A copy no wider is carried as it is; a photo
// without one carries its bitmap.
TEST_F(RtfPictures, DisplayCopiesAreCarriedNoWiderThan800Pixels) {
    writeFile(reportFolder + "/Images/wide.bmp", encoded(sample(346, 260, Qt::gray), "BMP"));
    writeFile(reportFolder + "/Images/wide.jpg", encoded(sample(1600, 1200, Qt::darkRed), "JPEG"));
    writeFile(reportFolder + "/Images/small.bmp", encoded(sample(346, 260, Qt::gray), "BMP"));
    writeFile(reportFolder + "/Images/small.jpg", encoded(sample(640, 480, Qt::darkRed), "JPEG"));
    writeFile(reportFolder + "/Images/old.bmp", encoded(sample(346, 260, Qt::gray), "BMP"));
    setSection(2, "<Observations name=\"Observations\"><Component name=\"D\">"
                  "<Narrative name=\"wide\" chk=\"yes\" photo=\"wide.bmp\">Text</Narrative>"
                  "<Narrative name=\"small\" chk=\"yes\" photo=\"small.bmp\">Text</Narrative>"
                  "<Narrative name=\"old\" chk=\"yes\" photo=\"old.bmp\">Text</Narrative>"
                  "</Component></Observations>");
    ASSERT_EQ(RtfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);

    const QList<EmbeddedPicture> pictures = embeddedPictures(readFile(outputPath("report.rtf")));
    ASSERT_EQ(pictures.size(), 7);
    EXPECT_EQ(pictures[3].field, "wide.jpg");
    EXPECT_EQ(pictures[3].blip, "jpeg");
    EXPECT_EQ(QImage::fromData(pictures[3].data, "JPEG").size(), QSize(800, 600));
    EXPECT_EQ(pictures[4].field, "small.jpg");
    EXPECT_EQ(pictures[4].data, readFile(reportFolder + "/Images/small.jpg"));
    EXPECT_EQ(pictures[5].field, "old.bmp");
    EXPECT_EQ(pictures[5].blip, "png");
    for (const char* name : {"wide.jpg", "small.jpg", "old.bmp"})
        EXPECT_EQ(readFile(outputPath(QString("images/") + name)), readFile(reportFolder + "/Images/" + name))
            << name;
}

// A field carries what images/ holds under its name: a file already there stays as it is and is the one
// carried; a picture used twice is copied once and carried twice; a missing picture leaves a bare field.
TEST_F(RtfPictures, FieldsCarryThePicturesAsImagesHoldsThem) {
    const QByteArray photoBytes = readFile(reportFolder + "/Images/house.jpg");
    const QByteArray earlier = readFile(reportFolder + "/Images/sketch-1.bmp");
    writeFile(outputPath("images/p 1.png"), earlier);
    ASSERT_TRUE(QFile::remove(outputPath("images/house.jpg")));
    // A picture named as a file of the image set finds the image set's file.
    ASSERT_TRUE(QFile::remove(outputPath("images/index.gif")));
    writeFile(reportFolder + "/Images/index.gif", encoded(photo, "PNG"));
    setSection(2, "<Observations name=\"Observations\"><Component name=\"D\">"
                  "<Narrative name=\"again\" chk=\"yes\" photo=\"house.jpg\">Text</Narrative>"
                  "<Narrative name=\"gone\" chk=\"yes\" photo=\"gone.png\">Text</Narrative>"
                  "<Narrative name=\"set\" chk=\"yes\" photo=\"index.gif\">Text</Narrative>"
                  "</Component></Observations>");
    ASSERT_EQ(RtfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);

    const QByteArray rtf = readFile(outputPath("report.rtf"));
    const QList<EmbeddedPicture> pictures = embeddedPictures(rtf);
    QStringList fields;
    for (const EmbeddedPicture& picture : pictures)
        fields << picture.field;
    EXPECT_EQ(fields, QStringList({"house.jpg", "p 1.png", "sketch-1.bmp", "house.jpg", "sr7.bmp"}));
    ASSERT_EQ(pictures.size(), 5);
    EXPECT_EQ(pictures[0].data, photoBytes);
    EXPECT_EQ(pictures[3].data, photoBytes);
    EXPECT_EQ(QImage::fromData(pictures[1].data, "PNG").convertToFormat(QImage::Format_RGB32),
              sample(30, 20, Qt::blue));
    EXPECT_EQ(readFile(outputPath("images/p 1.png")), earlier);
    EXPECT_EQ(readFile(outputPath("images/house.jpg")), photoBytes);
    EXPECT_TRUE(rtf.contains("INCLUDEPICTURE \"images/gone.png\"  \\\\* mergeformat \\\\d }}"));
    EXPECT_FALSE(QFileInfo::exists(outputPath("images/gone.png")));
    EXPECT_EQ(readFile(outputPath("images/index.gif")), "set:index.gif");
    EXPECT_TRUE(rtf.contains("INCLUDEPICTURE \"images/index.gif\"  \\\\* mergeformat \\\\d }}"));
}

TEST(RtfPicture, BytesThatAreNoPictureKeepTheBareField) {
    for (const QByteArray& bytes : {QByteArray("not a picture"), QByteArray()}) {
        const RtfPictureFieldParts parts = rtfPictureFieldParts("x.jpg", bytes, "\\tab");
        EXPECT_TRUE(parts.before.startsWith("\\tab{\\field"));
        EXPECT_FALSE(parts.before.contains("fldrslt"));
        EXPECT_TRUE(parts.picture.isEmpty());
        EXPECT_TRUE(parts.after.isEmpty());
    }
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
    for (const Case& c : cases) {
        const QImage decoded = QImage::fromData(c.file);
        ASSERT_FALSE(decoded.isNull()) << c.name;
        const QByteArray expected = QString("{\\pict\\jpegblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\r\n")
                                        .arg(decoded.width())
                                        .arg(decoded.height())
                                        .arg(c.widthGoal)
                                        .arg(c.heightGoal)
                                        .toLatin1();
        const RtfPictureFieldParts parts = rtfPictureFieldParts("p.jpg", c.file);
        EXPECT_TRUE(parts.before.endsWith(expected)) << c.name << ": " << parts.before.toStdString();
        EXPECT_EQ(parts.picture, c.file) << c.name;
        // The goals above are the decoder's resolution in twips.
        EXPECT_EQ(c.widthGoal, qRound(decoded.width() * 1440 / (decoded.dotsPerMeterX() * 0.0254))) << c.name;
    }
}

// Plain bitmaps are converted without the GUI library: the PNG must be the one its image readers and
// writer make, byte for byte, or report.rtf would differ between the program and the command line.
TEST(RtfPicture, PlainBitmapsBecomeThePngTheImageReadersMake) {
    const auto bitmap = [](int width, int height, int dotsPerMeterX, int dotsPerMeterY) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y * 7) % 256, (x + 3 * y) % 256));
        }
        image.setDotsPerMeterX(dotsPerMeterX);
        image.setDotsPerMeterY(dotsPerMeterY);
        return encoded(image, "BMP");
    };
    // The same picture stored top to bottom: a negative height, the rows the other way round.
    const auto topDown = [](QByteArray bmp, int height, int stride) {
        QByteArray flipped = bmp.left(54);
        for (int row = height - 1; row >= 0; --row)
            flipped += bmp.mid(54 + row * stride, stride);
        const qint32 negative = -height;
        flipped.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&negative), 4));
        return flipped;
    };
    const struct {
        const char* name;
        QByteArray file;
    } converted[] = {
        {"one pixel", bitmap(1, 1, 3780, 3780)},
        {"rows padded to four bytes", bitmap(3, 2, 2835, 2835)},
        {"different resolutions", bitmap(33, 7, 3780, 2835)},
        {"a picture of the image set's size", bitmap(293, 220, 3780, 3780)},
        {"rows top to bottom", topDown(bitmap(5, 4, 3780, 3780), 4, 16)},
    };
    for (const auto& c : converted) {
        ASSERT_EQ(c.file.mid(28, 2), QByteArray("\x18\x00", 2)) << c.name << ": not a 24-bit bitmap";
        const std::optional<DecodedPicture> decoded = decodePicture(c.file);
        ASSERT_TRUE(decoded) << c.name;
        const std::optional<BitmapAsPng> own = plainBitmapAsPng(c.file, pictureDecodeLimit());
        ASSERT_TRUE(own) << c.name;
        EXPECT_EQ(own->png, decoded->png) << c.name;
        EXPECT_EQ(own->pixels, decoded->pixels) << c.name;
        EXPECT_EQ(own->dotsPerMeterX, decoded->dotsPerMeterX) << c.name;
        EXPECT_EQ(own->dotsPerMeterY, decoded->dotsPerMeterY) << c.name;
    }
    // Left to the image readers: other kinds of bitmap, no resolution of its own, damaged files, and a
    // picture larger than the readers decode.
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    indexed.fill(1);
    const QByteArray plain = bitmap(8, 8, 3780, 3780);
    const struct {
        const char* name;
        QByteArray file;
        qint64 limit;
    } refused[] = {
        {"8 bits a pixel", encoded(indexed, "BMP"), pictureDecodeLimit()},
        {"no resolution", QByteArray(plain).replace(38, 8, QByteArray(8, '\0')), pictureDecodeLimit()},
        {"cut short", plain.left(plain.size() - 1), pictureDecodeLimit()},
        {"compressed", QByteArray(plain).replace(30, 1, "\x01"), pictureDecodeLimit()},
        {"no bitmap", QByteArray("GIF89a") + plain.mid(6), pictureDecodeLimit()},
        {"over the limit", plain, 8 * 8 * 4 - 1},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(plainBitmapAsPng(c.file, c.limit)) << c.name;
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
