#include "support/picture.h"

#include "support/error.h"
#include "support/fileops.h"
#include "support/prompter.h"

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
    while (at + 1 < data.size()) {
        if (static_cast<uchar>(data[at]) != 0xFF)
            return layout; // not a marker where one must be: the decoder will say what is wrong
        const auto marker = static_cast<uchar>(data[at + 1]);
        at += 2;
        if (marker == 0xFF) {
            --at; // a fill byte before the marker
            continue;
        }
        if (marker == 0xD9)
            return layout;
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

QString pictureOverBudget(QImageReader& reader, QByteArrayView data, QFile* file) {
    reader.setAllocationLimit(
        std::min(reader.allocationLimit(), static_cast<int>(kPictureMemoryBudget / (1024 * 1024))));
    const QSize size = reader.size();
    const bool jpeg = reader.format() == "jpeg";
    const JpegLayout layout = !jpeg ? JpegLayout{} : file ? jpegFileLayout(*file) : jpegLayout(data);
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

void writeBitmap(const QImage& image, const QString& targetFile) {
    QSaveFile file(targetFile);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QImageWriter writer(&file, "BMP");
        written = writer.write(opaqueRgb(image));
    }
    if (!written || !file.commit())
        throw Error(QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(targetFile)));
}

namespace {

// A picture with a colour table (a palette PNG, a GIF) as true colour, so that scaling blends colours
// and never falls back on black and white.
QImage trueColour(const QImage& picture) {
    if (picture.colorCount() == 0)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

QImage readPictureAtHeight(const QString& source, int height, QString* why) {
    QFile file;
    if (!openRegularFile(file, source, why))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (const QString refusal = pictureOverBudget(reader, {}, &file); !refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return {};
    }
    // Only a JPEG is decoded at the smaller size itself (a camera's photo is never decoded whole);
    // other readers scale after decoding, and the PNG reader loses the colours of a 1-bit palette
    // doing it.
    if (reader.format() == "jpeg") {
        // The size the file declares is before turning: a portrait photo of a phone is stored lying down.
        const QSize stored = reader.size();
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize target(scaledWidth(upright.width(), upright.height(), height), height);
        if (stored.isValid() && !target.isEmpty())
            reader.setScaledSize(turned ? target.transposed() : target);
    }
    const QImage picture = trueColour(reader.read());
    if (picture.isNull() || picture.height() == height)
        return picture;
    const QSize size(scaledWidth(picture.width(), picture.height(), height), height);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
