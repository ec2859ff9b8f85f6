#pragma once

// JPEG files as a phone writes them: the pixels as the sensor saw them and an Exif orientation tag that
// says how to turn them.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace tavistra::test {

// The JPEG with an APP1 Exif segment right after its start-of-image marker: a little-endian TIFF header
// and one IFD whose one entry is the orientation (6: turn 90° clockwise to stand it up).
inline QByteArray withOrientation(const QByteArray& jpeg, quint8 orientation) {
    const char exif[] = {'\xFF', '\xE1', 0,  34, 'E', 'x', 'i', 'f', 0,
                         0,                                        // APP1, "Exif"
                         'I',    'I',    42, 0,  8,   0,   0,   0, // TIFF header
                         1,      0,                                // one entry
                         0x12,   0x01,   3,  0,  1,   0,   0,   0,   char(orientation),
                         0,      0,      0,      // Orientation
                         0,      0,      0,  0}; // no next IFD
    return jpeg.left(2) + QByteArray(exif, sizeof(exif)) + jpeg.mid(2);
}

// The picture as JPEG bytes, with that orientation tag unless it is 0.
inline QByteArray jpegBytes(const QImage& image, quint8 orientation = 0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return orientation ? withOrientation(bytes, orientation) : bytes;
}

} // namespace tavistra::test
