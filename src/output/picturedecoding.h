#pragma once

// Pictures read with the GUI library's image readers: report.rtf's pictures that their header alone does
// not describe. Kept apart from the rest of report.rtf so that the command line's lightest module can
// leave the GUI library unloaded until such a picture turns up.

#include <QByteArray>
#include <QSize>
#include <optional>

namespace tavistra {

struct DecodedPicture {
    QByteArray format; // as the image readers name it: "jpeg", "png", "bmp", ...
    QSize pixels;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QByteArray png; // the picture as PNG, for formats other than JPEG and PNG
};

// Nothing when the data is no picture the image readers can read.
std::optional<DecodedPicture> decodePicture(const QByteArray& data);
// A picture no wider than `width`, as JPEG at the display copies' quality, for a report that carries its
// pictures inside itself; the data itself when it is no wider or cannot be read as a picture.
QByteArray narrowedPicture(const QByteArray& data, int width);
// The resolution of a picture that names none, in dots per meter, as the image readers give it.
QSize defaultPictureDotsPerMeter();
// The largest picture the image readers decode, in bytes of the decoded image.
qint64 pictureDecodeLimit();

} // namespace tavistra
