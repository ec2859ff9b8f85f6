#pragma once

#include <QString>

namespace tavistra {

class Prompter;

// Width of a picture scaled to the given height, proportions kept, the fraction dropped.
int scaledWidth(int sourceWidth, int sourceHeight, int height);

// Stores a picture of any readable format as a bitmap of the given height, named after the source
// with the extension ".bmp", in the target folder. Returns the stored file's path; when the source
// cannot be read, tells the person and returns empty. Throws Error when the bitmap cannot be written.
QString convertPicture(Prompter& prompter, const QString& source, const QString& targetFolder, int height);

// The same, stored under the given file path.
QString convertPictureTo(Prompter& prompter, const QString& source, const QString& targetFile, int height);

} // namespace tavistra
