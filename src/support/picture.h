#pragma once

#include <QString>

class QImage;

namespace tavistra {

class Prompter;

// Width of a picture scaled to the given height, proportions kept, the fraction dropped.
int scaledWidth(int sourceWidth, int sourceHeight, int height);

// Reads a picture of any readable format at the given height, the width in proportion: decoded at that
// size where the format allows it (a camera's JPEG is never decoded whole), and turned upright by its
// orientation tag. A null image when the file cannot be read as a picture.
QImage readPictureAtHeight(const QString& source, int height);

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
