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

void writeBitmap(const QImage& image, const QString& targetFile) {
    QSaveFile file(targetFile);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QImageWriter writer(&file, "BMP");
        written = writer.write(image);
    }
    if (!written || !file.commit())
        throw Error(QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(targetFile)));
}

} // namespace

int scaledWidth(int sourceWidth, int sourceHeight, int height) {
    if (sourceHeight <= 0)
        return 0;
    return int(qint64(sourceWidth) * height / sourceHeight);
}

QString convertPictureTo(Prompter& prompter, const QString& source, const QString& targetFile, int height) {
    QImageReader reader(source);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        prompter.error(QStringLiteral("Error"),
                       QStringLiteral("Error while trying to open ") + source + u'.');
        return {};
    }
    const QSize size(scaledWidth(picture.width(), picture.height(), height), height);
    const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    writeBitmap(opaqueRgb(scaled), targetFile);
    return targetFile;
}

QString convertPicture(Prompter& prompter, const QString& source, const QString& targetFolder, int height) {
    const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".bmp");
    return convertPictureTo(prompter, source, QDir(targetFolder).filePath(name), height);
}

} // namespace tavistra
