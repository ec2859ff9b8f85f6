#include "editor/photoimport.h"

#include "support/picture.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace tavistra {

namespace {

// A bitmap's name is taken when the bitmap or a display copy under its stem is there: a photo's two
// files never share a name with another photo's.
bool taken(const QString& folder, const QString& name) {
    const QDir dir(folder);
    return QFileInfo::exists(dir.filePath(name)) || QFileInfo::exists(dir.filePath(displayCopyName(name)));
}

} // namespace

QString freeBitmapName(const QString& folder, const QString& base) {
    QString name = base + QStringLiteral(".bmp");
    for (int n = 1; taken(folder, name); ++n)
        name = QStringLiteral("%1-%2.bmp").arg(base).arg(n);
    return name;
}

QString freeSketchName(const QString& folder) {
    QString name;
    for (int n = 0; name.isEmpty() || taken(folder, name); ++n)
        name = QStringLiteral("sketch-%1.bmp").arg(n);
    return name;
}

PreparedPhoto preparePhoto(const QString& source) {
    // Decoded once, at the display copy's size; the bitmap is made from that picture.
    PreparedPhoto prepared{source, {}, {}, {}};
    const ScaledPicture picture = readPictureWithin(source, kDisplayCopyLongSide, &prepared.why);
    if (picture.image.isNull())
        return prepared;
    // The bitmap's width follows from the picture's own size, as when it was decoded at its height.
    const QSize full = picture.fullSize;
    prepared.bitmap =
        picture.image.scaled(QSize(scaledWidth(full.width(), full.height(), kPhotoHeight), kPhotoHeight),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    prepared.displayJpeg = encodeDisplayJpeg(picture.image);
    return prepared;
}

QString storePreparedPhoto(const PreparedPhoto& photo, const QString& imagesFolder) {
    // Only the file's own name, never a folder of it, goes into the stored name.
    const QString name = freeBitmapName(imagesFolder, QFileInfo(photo.source).completeBaseName());
    const QDir folder(imagesFolder);
    writePhotoFiles(photo.bitmap, folder.filePath(name), photo.displayJpeg,
                    folder.filePath(displayCopyName(name)));
    return name;
}

QString photoRefusal(const PreparedPhoto& photo) {
    return QStringLiteral("Error while trying to open ") + photo.source + u'.' +
           (photo.why.isEmpty() ? QString() : u' ' + photo.why);
}

QString importPhoto(Prompter& prompter, const QString& source, const QString& imagesFolder) {
    const PreparedPhoto photo = preparePhoto(source);
    if (!photo.usable()) {
        prompter.error(QStringLiteral("Error"), photoRefusal(photo));
        return {};
    }
    return storePreparedPhoto(photo, imagesFolder);
}

QImage readStoredPicture(Prompter& prompter, const QString& imagesFolder, const QString& name) {
    const QString path = QDir(imagesFolder).filePath(name);
    const QImage picture(path);
    if (picture.isNull())
        prompter.error(QStringLiteral("Tavistra"),
                       QStringLiteral("Error while trying to open ") + QDir::toNativeSeparators(path) + u'.');
    return picture;
}

bool refusedInMasterTemplates(Prompter& prompter, bool masterTemplates, PictureKind kind) {
    if (!masterTemplates)
        return false;
    if (kind == PictureKind::Photo)
        prompter.info(QStringLiteral("Add Photo"), QStringLiteral("Cannot add photos to Master Templates."));
    else
        prompter.info(QStringLiteral("Add Sketch"), QStringLiteral("Cannot add sketch to Master Templates."));
    return true;
}

QStringList pictureExtensions() {
    static const char* const accepted[] = {"jpg", "jpeg", "png",  "bmp",  "gif",
                                           "tif", "tiff", "webp", "heic", "heif"};
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList extensions;
    for (const char* format : accepted)
        if (readable.contains(QByteArray(format)))
            extensions << QString::fromLatin1(format);
    return extensions;
}

QString pictureFileFilter() {
    QStringList patterns;
    for (const QString& extension : pictureExtensions()) // cameras write the extension in capitals
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(u' '));
}

} // namespace tavistra
