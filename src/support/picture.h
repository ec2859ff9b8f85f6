#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

class QFile;
class QImageReader;

namespace tavistra {

class Prompter;

// Width of a picture scaled to the given height, proportions kept, the fraction dropped.
int scaledWidth(int sourceWidth, int sourceHeight, int height);

// What decoding one picture may take. Pictures are refused by their header, before anything is decoded:
// above kPictureMaxPixels, above kPictureMemoryBudget for the decoder (a progressive JPEG holds all of
// its coefficients at once, two bytes for each of its samples), or a JPEG of more than kJpegMaxScans
// scans, each of which is a pass over the whole picture.
inline constexpr qint64 kPictureMaxPixels = 100'000'000;
inline constexpr qint64 kPictureMemoryBudget = 512LL * 1024 * 1024;
inline constexpr int kJpegMaxScans = 100;

// What the markers of JPEG data tell of its decoding: how many scans (start-of-scan segments) it has, one
// for a baseline picture and about ten for the usual progressive one, and whether it is progressive.
struct JpegLayout {
    int scans = 0;
    bool progressive = false;
    // The data ends before its end-of-image marker: the file was cut short. The decoder would fill the
    // missing part with grey and call it a picture.
    bool truncated = false;
};
JpegLayout jpegLayout(QByteArrayView data);

// Why the picture a reader is set to read must not be decoded, naming the limit it is over; empty when it
// may be. Also bounds the reader's own allocation by the budget. `data` is the picture's bytes when the
// reader reads from memory; `file` is the open file a reader of a file reads.
QString pictureOverBudget(QImageReader& reader, QByteArrayView data = {}, QFile* file = nullptr);

// Reads a picture of any readable format at the given height, the width in proportion: decoded at that
// size where the format allows it (a camera's JPEG is never decoded whole), and turned upright by its
// orientation tag. A null image when the file cannot be read as a picture.
// `why`, when given, takes the limit a refused picture is over.
QImage readPictureAtHeight(const QString& source, int height, QString* why = nullptr);

// A picture decoded once, no longer than a given side: upright, and the upright size the file declares
// (the size a picture of another height is worked out from, so that it does not depend on rounding).
struct ScaledPicture {
    QImage image;
    QSize fullSize;
};

// Reads a picture of any readable format no longer than `longSide` on its longer side (a smaller picture
// keeps its size), decoded at about that size where the format allows it and turned upright by its
// orientation tag. A null image when the file cannot be read as a picture, with the reason in `why`:
// the limit it is over, that it is cut short, damaged or of no format that is read.
ScaledPicture readPictureWithin(const QString& source, int longSide, QString* why = nullptr);

// Display copies. Every imported photo keeps, beside its bitmap of a fixed height (the file the narrative
// names, which older readers of a report expect), a sharp copy for reports to show: a JPEG of the same
// stem, upright, no longer than kDisplayCopyLongSide. Quality 82 puts a phone's busy 1,600 x 1,200
// picture near 300 KB, with no blocks to see at the size a page shows it; above 85 the file grows fast
// for nothing an eye finds.
inline constexpr int kDisplayCopyLongSide = 1600;
inline constexpr int kDisplayCopyQuality = 82;

// The display copy's bare name for a bitmap's: the same stem with ".jpg" (IMG_0001.bmp → IMG_0001.jpg);
// empty when the name is not of a bitmap, which never has a display copy.
QString displayCopyName(const QString& bitmapName);
// The path of the bitmap's display copy in a folder; empty when there is none (a photo imported before
// display copies were kept, a sketch, a marked-up photo).
QString displayCopyPath(const QString& folder, const QString& bitmapName);
// The size of a picture file as its header tells it, without decoding it; invalid when it cannot be read.
QSize pictureFileSize(const QString& path);

// Encodes a picture as JPEG at the display copies' quality. Empty when it cannot be encoded.
QByteArray encodeDisplayJpeg(const QImage& image);

// Writes an imported photo's two files: its bitmap and its display copy (JPEG bytes). Each file is replaced
// only once it is complete, and neither is left behind when either cannot be written. Throws Error naming
// the file that could not be written.
void writePhotoFiles(const QImage& bitmap, const QString& bitmapFile, const QByteArray& displayJpeg,
                     const QString& displayFile);

// Writes a picture as a 24-bit Windows bitmap, transparent parts on white. The file is replaced only
// once it is complete. Throws Error naming the file when it cannot be written.
void writeBitmap(const QImage& image, const QString& targetFile);

// Stores a picture of any readable format as a bitmap of the given height, named after the source
// with the extension ".bmp", in the target folder. Returns the stored file's path; when the source
// cannot be read, tells the person and returns empty. Throws Error when the bitmap cannot be written.
QString convertPicture(Prompter& prompter, const QString& source, const QString& targetFolder, int height);

// The same, stored under the given file path.
QString convertPictureTo(Prompter& prompter, const QString& source, const QString& targetFile, int height);

} // namespace tavistra
