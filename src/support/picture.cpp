#include "support/picture.h"

#include "support/error.h"
#include "support/fileops.h"
#include "support/prompter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

namespace tavistra {

namespace {

// Bitmaps carry no transparency: transparent parts become white, as on a fresh canvas.
QImage opaqueRgb(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    QImage canvas(image.size(), QImage::Format_RGB888);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

bool isStandaloneMarker(uchar marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); // TEM, RSTn, SOI
}

// The offset of the next marker at or after `at` that ends entropy-coded data: a 0xFF followed by
// neither a stuffed 0x00 nor a restart marker.
qsizetype endOfScanData(QByteArrayView data, qsizetype at) {
    for (; at + 1 < data.size(); ++at) {
        const auto next = static_cast<uchar>(data[at + 1]);
        if (static_cast<uchar>(data[at]) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
            return at;
    }
    return data.size();
}

// The layout of a JPEG file, read from the file mapped into memory rather than copied.
JpegLayout jpegFileLayout(QFile& file) {
    if (const uchar* mapped = file.map(0, file.size()))
        return jpegLayout(QByteArrayView(mapped, file.size()));
    return jpegLayout(file.readAll());
}

qint64 decoderBytes(const QSize& size, bool progressive) {
    const qint64 pixels = qint64{size.width()} * size.height();
    return pixels * (progressive ? 6 : 4); // three components of two bytes, or one 32-bit pixel
}

QString megabytes(qint64 bytes) {
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

bool isProgressiveFrame(uchar marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

} // namespace

JpegLayout jpegLayout(QByteArrayView data) {
    JpegLayout layout;
    qsizetype at = 2; // past the start of image
    // Running off the end anywhere below, before the end-of-image marker, is a file cut short.
    layout.truncated = true;
    while (at + 1 < data.size()) {
        if (static_cast<uchar>(data[at]) != 0xFF) {
            layout.truncated = false; // not a marker where one must be: the decoder will say what is wrong
            return layout;
        }
        const auto marker = static_cast<uchar>(data[at + 1]);
        at += 2;
        if (marker == 0xFF) {
            --at; // a fill byte before the marker
            continue;
        }
        if (marker == 0xD9) {
            layout.truncated = false;
            return layout;
        }
        if (isStandaloneMarker(marker))
            continue;
        if (at + 1 >= data.size())
            return layout;
        const int length = (static_cast<uchar>(data[at]) << 8) | static_cast<uchar>(data[at + 1]);
        at += length;
        layout.progressive = layout.progressive || isProgressiveFrame(marker);
        if (marker == 0xDA) {
            ++layout.scans;
            at = endOfScanData(data, at);
        }
    }
    return layout;
}

namespace {

void limitAllocation(QImageReader& reader) {
    reader.setAllocationLimit(
        std::min(reader.allocationLimit(), static_cast<int>(kPictureMemoryBudget / (1024 * 1024))));
}

QString overBudget(const QSize& size, const JpegLayout& layout) {
    if (size.isValid() && qint64{size.width()} * size.height() > kPictureMaxPixels)
        return QStringLiteral(
                   "The picture is %1 x %2 pixels, more than the %3 million pixels a picture may have.")
            .arg(size.width())
            .arg(size.height())
            .arg(kPictureMaxPixels / 1'000'000);
    if (size.isValid() && decoderBytes(size, layout.progressive) > kPictureMemoryBudget)
        return QStringLiteral("Reading the picture would take %1 MB, more than the %2 MB a picture may take.")
            .arg(megabytes(decoderBytes(size, layout.progressive)), megabytes(kPictureMemoryBudget));
    if (layout.scans > kJpegMaxScans)
        return QStringLiteral("The picture is made of %1 scans, more than the %2 a picture may have.")
            .arg(layout.scans)
            .arg(kJpegMaxScans);
    return {};
}

} // namespace

QString pictureOverBudget(QImageReader& reader, QByteArrayView data, QFile* file) {
    limitAllocation(reader);
    const QSize size = reader.size();
    const bool jpeg = reader.format() == "jpeg";
    const JpegLayout layout = !jpeg ? JpegLayout{} : file ? jpegFileLayout(*file) : jpegLayout(data);
    return overBudget(size, layout);
}

namespace {

Error cannotCreate(const QString& file) {
    return Error(QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(file)));
}

// Writes the bitmap into an opened save file, not yet committed.
bool writeBitmapInto(QSaveFile& file, const QImage& image) {
    return file.open(QIODevice::WriteOnly) && QImageWriter(&file, "BMP").write(opaqueRgb(image));
}

} // namespace

void writeBitmap(const QImage& image, const QString& targetFile) {
    QSaveFile file(targetFile);
    if (!writeBitmapInto(file, image) || !file.commit())
        throw cannotCreate(targetFile);
}

QByteArray encodeDisplayJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kDisplayCopyQuality);
    writer.setOptimizedWrite(true); // Huffman tables made for the picture: a few per cent smaller, no loss
    if (!writer.write(opaqueRgb(image)))
        return {};
    return bytes;
}

void writePhotoFiles(const QImage& bitmap, const QString& bitmapFile, const QByteArray& displayJpeg,
                     const QString& displayFile) {
    // Both are written in full before either is put in place; a save file not committed leaves nothing.
    QSaveFile display(displayFile);
    if (displayJpeg.isEmpty() || !display.open(QIODevice::WriteOnly) ||
        display.write(displayJpeg) != displayJpeg.size())
        throw cannotCreate(displayFile);
    QSaveFile stored(bitmapFile);
    if (!writeBitmapInto(stored, bitmap))
        throw cannotCreate(bitmapFile);
    if (!display.commit())
        throw cannotCreate(displayFile);
    if (!stored.commit()) {
        QFile::remove(displayFile); // a display copy without its bitmap belongs to no photo
        throw cannotCreate(bitmapFile);
    }
}

namespace {

// A picture with a colour table (a palette PNG, a GIF) as true colour, so that scaling blends colours
// and never falls back on black and white.
QImage trueColour(const QImage& picture) {
    if (picture.colorCount() == 0)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void refuse(QString* why, const QString& reason) {
    if (why)
        *why = reason;
}

// Why a reader could not decode a picture, in the words the person is told.
QString decodingFailure(const QImageReader& reader) {
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("It is not a picture of a format that can be read.");
    case QImageReader::DeviceError:
        return QStringLiteral("The file could not be read.");
    default:
        return QStringLiteral("The picture in it is damaged.");
    }
}

// Reads a picture upright, refusing it by its header as pictureOverBudget does and when it is cut short.
// Only a JPEG is decoded at the size `decodeSize` gives for its upright size (a camera's photo is never
// decoded whole); other readers scale after decoding, and the PNG reader loses the colours of a 1-bit
// palette doing it: the caller scales those. `upright` takes the upright size the file declares.
template <typename DecodeSize>
QImage readUpright(const QString& source, DecodeSize decodeSize, QSize& upright, QString* why) {
    QFile file;
    if (!openRegularFile(file, source, why))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    limitAllocation(reader);
    const QSize stored = reader.size();
    const bool jpeg = reader.format() == "jpeg";
    const JpegLayout layout = jpeg ? jpegFileLayout(file) : JpegLayout{};
    if (const QString refusal = overBudget(stored, layout); !refusal.isEmpty()) {
        refuse(why, refusal);
        return {};
    }
    if (layout.truncated) {
        refuse(why, QStringLiteral("The file is cut short: the picture in it is incomplete."));
        return {};
    }
    // The size the file declares is before turning: a portrait photo of a phone is stored lying down.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    upright = turned ? stored.transposed() : stored;
    if (jpeg && stored.isValid()) {
        const QSize target = decodeSize(upright);
        if (!target.isEmpty())
            reader.setScaledSize(turned ? target.transposed() : target);
    }
    QImage picture = trueColour(reader.read());
    if (picture.isNull()) {
        refuse(why, decodingFailure(reader));
        return {};
    }
    if (!upright.isValid()) // a format that tells its size only by decoding
        upright = picture.size();
    return picture;
}

// A size no longer than `longSide` on its longer side, in proportion; a smaller one as it is.
QSize within(const QSize& size, int longSide) {
    if (std::max(size.width(), size.height()) <= longSide)
        return size;
    const QSize scaled = size.scaled(longSide, longSide, Qt::KeepAspectRatio);
    return {std::max(1, scaled.width()), std::max(1, scaled.height())};
}

} // namespace

QImage readPictureAtHeight(const QString& source, int height, QString* why) {
    QSize upright;
    const QImage picture = readUpright(
        source,
        [height](QSize size) { return QSize(scaledWidth(size.width(), size.height(), height), height); },
        upright, why);
    if (picture.isNull() || picture.height() == height)
        return picture;
    const QSize size(scaledWidth(picture.width(), picture.height(), height), height);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

ScaledPicture readPictureWithin(const QString& source, int longSide, QString* why) {
    ScaledPicture result;
    QImage picture = readUpright(
        source, [longSide](QSize size) { return within(size, longSide); }, result.fullSize, why);
    if (picture.isNull())
        return {};
    const QSize target = within(result.fullSize, longSide);
    if (picture.size() != target)
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.image = std::move(picture);
    return result;
}

QString displayCopyName(const QString& bitmapName) {
    const QString name = bareFileName(bitmapName);
    if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return {};
    return name.chopped(4) + QStringLiteral(".jpg");
}

QString displayCopyPath(const QString& folder, const QString& bitmapName) {
    const QString name = displayCopyName(bitmapName);
    if (name.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

QSize pictureFileSize(const QString& path) {
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    QImageReader reader(&file);
    const QSize size = reader.size();
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed()
                                                                                     : size;
}

int scaledWidth(int sourceWidth, int sourceHeight, int height) {
    if (sourceHeight <= 0)
        return 0;
    return int(qint64(sourceWidth) * height / sourceHeight);
}

QString convertPictureTo(Prompter& prompter, const QString& source, const QString& targetFile, int height) {
    QString why;
    const QImage picture = readPictureAtHeight(source, height, &why);
    if (picture.isNull()) {
        prompter.error(QStringLiteral("Error"), QStringLiteral("Error while trying to open ") + source +
                                                    u'.' + (why.isEmpty() ? QString() : u' ' + why));
        return {};
    }
    writeBitmap(picture, targetFile);
    return targetFile;
}

QString convertPicture(Prompter& prompter, const QString& source, const QString& targetFolder, int height) {
    const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".bmp");
    return convertPictureTo(prompter, source, QDir(targetFolder).filePath(name), height);
}

} // namespace tavistra
