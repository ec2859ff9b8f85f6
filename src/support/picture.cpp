#include "support/picture.h"

#include "support/error.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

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

} // namespace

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

QImage readPictureAtHeight(const QString& source, int height) {
    QImageReader reader(source);
    reader.setAutoTransform(true);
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
    const QImage picture = readPictureAtHeight(source, height);
    if (picture.isNull()) {
        prompter.error(QStringLiteral("Error"),
                       QStringLiteral("Error while trying to open ") + source + u'.');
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
