#include "editor/photoimport.h"

#include "support/picture.h"
#include "support/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace tavistra {

namespace {

bool taken(const QString& folder, const QString& name) {
    return QFileInfo::exists(QDir(folder).filePath(name));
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

QString importPhoto(Prompter& prompter, const QString& source, const QString& imagesFolder) {
    // Only the file's own name, never a folder of it, goes into the stored name.
    const QString name = freeBitmapName(imagesFolder, QFileInfo(source).completeBaseName());
    const QString stored =
        convertPictureTo(prompter, source, QDir(imagesFolder).filePath(name), kPhotoHeight);
    return stored.isEmpty() ? QString() : name;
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

QString pictureFileFilter() {
    static const char* const accepted[] = {"jpg", "jpeg", "png",  "bmp",  "gif",
                                           "tif", "tiff", "webp", "heic", "heif"};
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const char* format : accepted)
        if (readable.contains(QByteArray(format))) // cameras write the extension in capitals
            patterns << QStringLiteral("*.") + QLatin1String(format)
                     << QStringLiteral("*.") + QString::fromLatin1(format).toUpper();
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(u' '));
}

} // namespace tavistra
