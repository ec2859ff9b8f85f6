/*
 * Reads pictures held in memory through QImageReader, checking each against the picture budget
 * before its pixels are decoded. The two readers differ in what a refusal gives: decodePicture
 * returns nothing, while narrowedPicture hands its input back unchanged.
 */
#include "output/picturedecoding.h"

#include "support/picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>

namespace tavistra {

std::optional<DecodedPicture> decodePicture(const QByteArray& data) {
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (!pictureOverBudget(reader, data).isEmpty())
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    DecodedPicture picture{format, image.size(), image.dotsPerMeterX(), image.dotsPerMeterY(), {}};
    if (format != "jpeg" && format != "png") {
        QBuffer png(&picture.png);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }
    return picture;
}

QByteArray narrowedPicture(const QByteArray& data, int width) {
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (!pictureOverBudget(reader, data).isEmpty())
        return data;
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= width)
        return data;
    // The product is taken in 64 bits so that a tall picture cannot overflow int, and the height
    // is kept at 1 or more. For a width of 800, 4000 x 3000 becomes 800 x 600, while 5000 x 3
    // would come to height 0.
    reader.setScaledSize(QSize(width, std::max(1, int(qint64(size.height()) * width / size.width()))));
    const QImage image = reader.read();
    if (image.isNull())
        return data;
    const QByteArray narrowed = encodeDisplayJpeg(image);
    return narrowed.isEmpty() ? data : narrowed;
}

QSize defaultPictureDotsPerMeter() {
    const QImage blank(1, 1, QImage::Format_Mono);
    return {blank.dotsPerMeterX(), blank.dotsPerMeterY()};
}

qint64 pictureDecodeLimit() {
    // Widened before multiplying: a limit of 2048 megabytes already exceeds a 32-bit int in bytes.
    return qint64{QImageReader::allocationLimit()} * 1024 * 1024;
}

} // namespace tavistra
