/*
 * Sends pictures through the import and checks the stored files, the messages shown and the errors
 * thrown. The fixture gives each test its own source and target folders and a fake prompter:
 * source() makes an input, convertPicture stores the result, and targetFiles() shows what was left
 * behind. A picture that cannot be used is reported through the prompter and yields an empty name,
 * while a target that cannot be written throws Error. For the limits, jpegHeader and jpegOfScans
 * build JPEGs byte by byte, so that no huge picture has to be made.
 */
#include "fakes.h"
#include "support/error.h"
#include "support/picture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class ConvertPicture : public ::testing::Test {
protected:
    // The file format follows from the extension in the name. The save is checked with EXPECT_TRUE
    // because ASSERT_TRUE cannot be used in a function that returns a value.
    QString source(const QString& name, int width, int height, QImage::Format format = QImage::Format_RGB32) {
        QImage image(width, height, format);
        image.fill(QColor(40, 90, 160));
        const QString path = sources.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QStringList targetFiles() const { return QDir(target.path()).entryList(QDir::Files); }

    QTemporaryDir sources;
    QTemporaryDir target;
    test::FakePrompter prompter;
};

TEST_F(ConvertPicture, ScalesToTheHeightWithTheWidthInProportion) {
    // The expected width is width * toHeight / height without its fraction: 1000 * 220 / 750 is
    // 293.3 and gives 293. The last case shows that a small picture is enlarged, from 50 rows to
    // 220.
    const struct {
        const char* name;
        int width, height, toHeight, expectedWidth;
    } cases[] = {
        {"photo.jpg", 1000, 750, 220, 293},
        {"tall.png", 750, 1000, 260, 195},
        {"narrow.bmp", 3, 7, 220, 94},
        {"small.jpg", 100, 50, 220, 440},
    };
    for (const auto& c : cases) {
        const QString stored =
            convertPicture(prompter, source(c.name, c.width, c.height), target.path(), c.toHeight);
        EXPECT_EQ(stored, target.filePath(QFileInfo(c.name).completeBaseName() + ".bmp"));
        QImageReader reader(stored);
        EXPECT_EQ(reader.format(), "bmp") << c.name;
        EXPECT_EQ(reader.size(), QSize(c.expectedWidth, c.toHeight)) << c.name;
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(ConvertPicture, StoresA24BitBitmapWithTransparencyOnWhite) {
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The name has two dots, so the test also shows that only the last suffix is replaced by .bmp.
    const QString path = sources.filePath("logo.v2.png");
    ASSERT_TRUE(image.save(path));

    const QString stored = convertPicture(prompter, path, target.path() + "/", 10);
    EXPECT_EQ(QFileInfo(stored).fileName(), "logo.v2.bmp");
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    EXPECT_EQ(header.left(2), "BM");
    // A bitmap's bits per pixel are a little-endian 16-bit value at offset 28, which is why 30
    // bytes are enough to read.
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 28), 24);
    // The stored picture is 20 x 10, so this point lies well inside it.
    EXPECT_EQ(QImage(stored).pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(ConvertPicture, KeepsTheColoursOfEveryPictureFormat) {
    const QColor red(200, 30, 30), blue(20, 40, 220);
    // Wide red and blue stripes, made smaller on import: a scaled palette picture once came out as
    // black-and-white noise.
    auto stripes = [&](QImage::Format format) {
        QImage image(1000, 800, format);
        // Palette formats take a colour index through setPixel, while setPixelColor serves the
        // formats that hold colours directly.
        const bool indexed = format == QImage::Format_Mono || format == QImage::Format_Indexed8;
        if (indexed)
            image.setColorTable({red.rgb(), blue.rgb()});
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Integer division gives five stripes, 0 to 4, each 200 pixels wide; the even ones
                // are red.
                const bool odd = (x / 200) % 2;
                if (indexed)
                    image.setPixel(x, y, odd ? 1 : 0);
                else
                    image.setPixelColor(x, y, odd ? blue : red);
            }
        return image;
    };
    // The tolerance limits the sum of the red, green and blue differences. JPEG is lossy and gets
    // 12; the other files must give back the exact colours.
    const struct {
        const char* name;
        QImage::Format format;
        int tolerance;
    } cases[] = {
        {"palette1.png", QImage::Format_Mono, 0},     {"palette8.png", QImage::Format_Indexed8, 0},
        {"palette8.bmp", QImage::Format_Indexed8, 0}, {"rgb.png", QImage::Format_RGB32, 0},
        {"rgba.png", QImage::Format_ARGB32, 0},       {"photo.jpg", QImage::Format_RGB32, 12},
    };
    for (const auto& c : cases) {
        const QString path = sources.filePath(c.name);
        ASSERT_TRUE(stripes(c.format).save(path)) << c.name;
        const QImage stored(convertPicture(prompter, path, target.path(), 260));
        ASSERT_EQ(stored.size(), QSize(325, 260)) << c.name;
        for (const int stripe : {0, 1, 2, 3, 4}) {
            const QColor expected = stripe % 2 ? blue : red;
            // The stored picture is 325 wide, so each stripe is 65. The samples at 32, 97, 162,
            // 227 and 292 sit mid-stripe, away from the edges where scaling blends both colours.
            const QColor found = stored.pixelColor(stripe * 65 + 32, 130);
            EXPECT_LE(std::abs(found.red() - expected.red()) + std::abs(found.green() - expected.green()) +
                          std::abs(found.blue() - expected.blue()),
                      c.tolerance)
                << c.name << " stripe " << stripe << " found " << found.name().toStdString();
        }
    }
}

TEST_F(ConvertPicture, UnreadablePictureIsReportedAndStoresNothing) {
    const QString damaged = sources.filePath("damaged.jpg");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first bytes are those of a JPEG, so the file is reported as damaged, whereas the plain
    // text in notes.png is reported as no picture at all.
    file.write("\xFF\xD8\xFF\xE0 not really a picture");
    file.close();

    const QString missing = sources.filePath("missing.jpg");
    // A photo cut off in its transfer: the decoder alone would fill the rest with grey.
    const QString cut = sources.filePath("cut.jpg");
    ASSERT_TRUE(QImage(source("whole.jpg", 400, 300)).save(cut));
    QFile whole(cut);
    // ReadWrite keeps the contents; WriteOnly would empty the file before its size is read for the
    // cut.
    ASSERT_TRUE(whole.open(QIODevice::ReadWrite));
    ASSERT_TRUE(whole.resize(whole.size() * 2 / 3));
    whole.close();
    const QString text = sources.filePath("notes.png");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Roof inspected from the ground.\n");
    notes.close();
    QFile::remove(sources.filePath("whole.jpg"));

    const QString cutShort = ". The file is cut short: the picture in it is incomplete.";
    for (const auto& [path, message] :
         {std::pair{damaged, "Error while trying to open " + damaged + ". The picture in it is damaged."},
          std::pair{cut, "Error while trying to open " + cut + cutShort},
          std::pair{text, "Error while trying to open " + text +
                              ". It is not a picture of a format that can be read."},
          std::pair{missing, "Error while trying to open " + missing + ". No such file or directory"}}) {
        // Messages pile up in the prompter, so it is cleared for each file to make the count of
        // one mean this file.
        prompter.shown.clear();
        EXPECT_EQ(convertPicture(prompter, path, target.path(), 220), "");
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].caption, "Error");
        EXPECT_EQ(prompter.shown[0].text, message) << prompter.shown[0].text.toStdString();
        EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
    }
    EXPECT_TRUE(targetFiles().isEmpty());
}

// A JPEG's start up to its first scan, with a frame of the given size: what a decoder reads to learn
// the size, and all a picture needs to be refused by it.
QByteArray jpegHeader(int width, int height, bool progressive) {
    QByteArray bytes("\xFF\xD8", 2);
    // The second marker byte tells the decoder the kind of frame: C2 is progressive, C0 baseline.
    // The lengths are passed because the literals contain zero bytes, at which a plain C string
    // would end.
    bytes += progressive ? QByteArray("\xFF\xC2\x00\x11\x08", 5) : QByteArray("\xFF\xC0\x00\x11\x08", 5);
    // A JPEG frame states its height before its width, each with the high byte first: 20000 is
    // 0x4E20 and becomes 4E 20.
    for (const int side : {height, width}) {
        bytes += static_cast<char>(side >> 8);
        bytes += static_cast<char>(side & 0xFF);
    }
    bytes += QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    bytes += QByteArray("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00", 14);
    return bytes + QByteArray(64, '\x55') + QByteArray("\xFF\xD9", 2);
}

// A small progressive JPEG whose last scan is repeated until it has `scans` of them.
QByteArray jpegOfScans(int scans) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    // Inside compressed data an FF byte is never followed by DA, so the last such pair is the
    // start of the last scan.
    const qsizetype lastScan = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    // Takes the scan from its marker up to the two-byte end marker, which is added again after the
    // copies.
    const QByteArray scan = bytes.mid(lastScan, bytes.size() - 2 - lastScan);
    const int written = jpegLayout(bytes).scans;
    // Adds only the scans still lacking: if the writer made 10, a request for 2000 appends 1990
    // copies. A request below the writer's own count leaves that count.
    return bytes.left(bytes.size() - 2) + scan.repeated(scans - written) + QByteArray("\xFF\xD9", 2);
}

// The peak of this process's memory, in bytes.
qint64 peakMemory() {
    // VmHWM is the high-water mark of resident memory, given in kB, hence the factor 1024. Without
    // such a line the result is 0.
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Pictures beyond the budget are refused by their header, before anything is decoded, in moments and
// without the memory their decoding would take; the message names the limit.
TEST_F(ConvertPicture, PicturesBeyondTheBudgetAreRefusedBeforeDecoding) {
    // Each case breaks a different limit. The first has 400 million pixels; the second has 92
    // million, under the pixel limit, so only the memory estimate refuses it; the third is just 64
    // x 48 and fails on its scans.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"huge.jpg", jpegHeader(20000, 20000, true),
         "The picture is 20000 x 20000 pixels, more than the 100 million pixels a picture may have."},
        {"wide.jpg", jpegHeader(46000, 2000, true),
         "Reading the picture would take 527 MB, more than the 512 MB a picture may take."},
        {"scans.jpg", jpegOfScans(2000),
         "The picture is made of 2000 scans, more than the 100 a picture may have."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = sources.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        prompter.shown.clear();
        const qint64 peakBefore = peakMemory();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(convertPicture(prompter, path, target.path(), 220), "");
        EXPECT_LT(clock.elapsed(), 1000);
        // The mark does not fall when memory is freed, so the difference is what this conversion
        // added to the earlier peak.
        EXPECT_LT(peakMemory() - peakBefore, 100 * 1024 * 1024);
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, "Error while trying to open " + path + ". " + c.why);
    }
    EXPECT_TRUE(targetFiles().isEmpty());
    // A baseline picture of that width decodes scaled, a few rows at a time: it is read.
    EXPECT_EQ(jpegLayout(jpegHeader(46000, 2000, false)).progressive, false);
    // Confirms that the repeated scans are really counted, so the refusal of scans.jpg above rests
    // on its 2000 scans.
    EXPECT_EQ(jpegLayout(jpegOfScans(12)).scans, 12);
}

TEST_F(ConvertPicture, UnwritableTargetIsAnErrorNotAFileName) {
    const QString photo = source("photo.jpg", 100, 75);
    // The picture itself is fine here. An empty name would read as a refused picture, so a storage
    // failure has to be an exception.
    EXPECT_THROW(convertPicture(prompter, photo, target.filePath("no/such/folder"), 220), Error);
    EXPECT_TRUE(targetFiles().isEmpty());
}

// A photo's two files are both written or neither is: a display copy without its bitmap belongs to no
// photo, and a bitmap without its copy would hide a failure.
TEST_F(ConvertPicture, PhotoFilesAreWrittenTogetherOrNotAtAll) {
    const QImage picture(320, 240, QImage::Format_RGB32);
    const QByteArray jpeg = encodeDisplayJpeg(picture);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // Blocking each name in turn makes the failure hit either file, so whichever is written first,
    // the other must not remain.
    for (const char* blocked : {"IMG_0001.jpg", "IMG_0001.bmp"}) {
        SCOPED_TRACE(blocked);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(blocked)); // a folder where the file belongs
        try {
            writePhotoFiles(picture, folder.filePath("IMG_0001.bmp"), jpeg, folder.filePath("IMG_0001.jpg"));
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "Cannot create file \"" + folder.filePath(blocked) + "\".");
        }
        // Hidden files are listed too, so a temporary file with a leading dot would also be
        // noticed. The blocking folder itself is not counted.
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    writePhotoFiles(picture, target.filePath("IMG_0001.bmp"), jpeg, target.filePath("IMG_0001.jpg"));
    EXPECT_EQ(targetFiles(), QStringList({"IMG_0001.bmp", "IMG_0001.jpg"}));
    EXPECT_EQ(QImageReader(target.filePath("IMG_0001.jpg")).format(), "jpeg");
}

TEST(DisplayCopy, IsNamedAfterTheBitmapAndFoundOnlyWhenThere) {
    // The cases cover a suffix in capitals, a path with backslashes whose folders are dropped, a
    // second dot in the name, and names that are not bitmaps, which give an empty result.
    for (const auto& [bitmap, display] :
         {std::pair{"IMG_0001.bmp", "IMG_0001.jpg"}, std::pair{"IMG_0001-1.BMP", "IMG_0001-1.jpg"},
          std::pair{"..\\old\\house.v2.bmp", "house.v2.jpg"}, std::pair{"photo.jpg", ""}, std::pair{"", ""}})
        EXPECT_EQ(displayCopyName(QString::fromLatin1(bitmap)), QString::fromLatin1(display)) << bitmap;
    QTemporaryDir folder;
    QFile(folder.filePath("IMG_0002.jpg")).open(QIODevice::WriteOnly);
    EXPECT_EQ(displayCopyPath(folder.path(), "IMG_0002.bmp"), folder.filePath("IMG_0002.jpg"));
    EXPECT_EQ(displayCopyPath(folder.path(), "IMG_0001.bmp"), "");
    // The name exists this time but belongs to a folder, so a mere check for existence would
    // wrongly accept it.
    QDir(folder.path()).mkdir("IMG_0003.jpg");
    EXPECT_EQ(displayCopyPath(folder.path(), "IMG_0003.bmp"), "") << "a folder is no display copy";
}

TEST_F(ConvertPicture, StoresUnderAChosenName) {
    const QString photo = source("IMG_0001.jpg", 400, 300);
    const QString chosen = target.filePath("IMG_0001-1.bmp");
    EXPECT_EQ(convertPictureTo(prompter, photo, chosen, 260), chosen);
    // 400 * 260 / 300 is 346.67: the fraction is dropped, as rounding would give 347.
    EXPECT_EQ(QImage(chosen).size(), QSize(346, 260));
}

} // namespace
} // namespace tavistra
