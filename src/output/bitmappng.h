#pragma once

// The plain Windows bitmaps of an image set (24 bits a pixel, uncompressed, their resolution stated) as
// PNG without the GUI library: byte for byte what its image readers and PNG writer make of them.

#include <QByteArray>
#include <QSize>
#include <optional>

namespace tavistra {

struct BitmapAsPng {
    QSize pixels;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QByteArray png;
};

// Nothing for any other file, bitmaps of other kinds included, and for a bitmap whose decoded image
// would exceed `decodeLimit` bytes: those are left to the image readers.
std::optional<BitmapAsPng> plainBitmapAsPng(const QByteArray& data, qint64 decodeLimit);

} // namespace tavistra
