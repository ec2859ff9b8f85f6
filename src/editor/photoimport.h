#pragma once

// Where narrative photos and sketches are stored in the report's Images folder, and the import of a
// picture file as a photo.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tavistra {

class Prompter;

// The height of an imported photo; its width follows in proportion.
constexpr int kPhotoHeight = 260;

// The first of "«base».bmp", "«base»-1.bmp", "«base»-2.bmp" … for which the folder holds neither the
// bitmap nor its display copy ("«base».jpg", …).
QString freeBitmapName(const QString& folder, const QString& base);

// The first of "sketch-0.bmp", "sketch-1.bmp" … free in the same sense.
QString freeSketchName(const QString& folder);

// A picture file decoded and made ready to store as a photo: its bitmap and its display copy's bytes.
// Making one touches no report, so several can be made at once on other threads.
struct PreparedPhoto {
    QString source;
    QImage bitmap;          // null when the picture cannot be used
    QByteArray displayJpeg; // the display copy, encoded
    QString why;            // why it cannot be used, when known
    bool usable() const { return !bitmap.isNull(); }
};
PreparedPhoto preparePhoto(const QString& source);
// Stores a usable prepared photo in the Images folder under a free name after its source's (see
// importPhoto) and returns that bare name. Throws Error when either file cannot be written; then neither
// is left.
QString storePreparedPhoto(const PreparedPhoto& photo, const QString& imagesFolder);
// The message that tells the person a picture cannot be used.
QString photoRefusal(const PreparedPhoto& photo);

// Imports a picture file into the Images folder as a photo: a bitmap 260 pixels high under a free name
// after the picture's own (IMG_0001.jpg → IMG_0001.bmp, or IMG_0001-1.bmp when that is taken), and its
// display copy (IMG_0001.jpg, or IMG_0001-1.jpg), both from one decoding of the picture. Returns the
// stored bitmap's bare file name, or empty when the picture cannot be read (the person is told why, and
// nothing is stored). Throws Error when either file cannot be written; then neither is left.
QString importPhoto(Prompter& prompter, const QString& source, const QString& imagesFolder);

// A stored photo or sketch of the Images folder, by the bare name a narrative gives. A null image when
// it is missing or unreadable; the person is told.
QImage readStoredPicture(Prompter& prompter, const QString& imagesFolder, const QString& name);

// Photos and sketches are refused while the master templates are open; the person is told why.
enum class PictureKind { Photo, Sketch };
bool refusedInMasterTemplates(Prompter& prompter, bool masterTemplates, PictureKind kind);

// The extensions (lower case) of the picture formats the import reads.
QStringList pictureExtensions();
// The picture formats the import reads, as the filter of an open-file dialog.
QString pictureFileFilter();

} // namespace tavistra
