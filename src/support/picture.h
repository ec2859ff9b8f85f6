#pragma once

#include <QByteArrayView>
#include <QString>

class QFile;
class QImage;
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
