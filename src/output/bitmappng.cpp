/*
 * Turns an uncompressed 24-bit Windows bitmap held in memory into a PNG held in memory, using
 * libpng directly. Control runs one way: the header is parsed and checked first, then the pixels
 * are rearranged into tight top-down RGB rows, then libpng encodes them. All checks of the input
 * sit in the header step, and the later steps index the data without checking again, so a loosened
 * condition there must be matched in them. An unsuitable bitmap or a libpng failure both end in an
 * empty optional.
 */
#include "output/bitmappng.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

namespace tavistra {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40; // BITMAPINFOHEADER; later headers may carry colour masks
constexpr int kMaximumSide = 32767;

// Built byte by byte, so neither the host's byte order nor the alignment of the address matters:
// 36 00 00 00 gives 54. The widening to quint32 comes before the shift, as a byte of 0x80 or more
// shifted by 24 would not fit an int.
quint32 littleEndian32(const uchar* at) {
    return at[0] | (quint32{at[1]} << 8) | (quint32{at[2]} << 16) | (quint32{at[3]} << 24);
}

quint16 littleEndian16(const uchar* at) {
    return static_cast<quint16>(at[0] | (at[1] << 8));
}

// Once plainBitmap() has returned it, both sides and both resolutions are positive and the rows
// from pixelsAt, `stride` bytes each, lie wholly inside the data.
struct PlainBitmap {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    quint32 pixelsAt = 0;
    qsizetype stride = 0;
};

std::optional<PlainBitmap> plainBitmap(const QByteArray& data, qint64 decodeLimit) {
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    if (data.size() < kFileHeaderSize + static_cast<qsizetype>(kInfoHeaderSize) || bytes[0] != 'B' ||
        bytes[1] != 'M')
        return std::nullopt;
    const uchar* info = bytes + kFileHeaderSize;
    // A negative height: the rows run top to bottom.
    const qint64 height = static_cast<qint32>(littleEndian32(info + 8));
    PlainBitmap bitmap;
    bitmap.width = static_cast<qint32>(littleEndian32(info + 4));
    bitmap.topDown = height < 0;
    // Negated in 64 bits, because -2147483648 has no positive 32-bit counterpart. The cap of 32768
    // fits an int and still fails the size check below.
    bitmap.height = static_cast<int>(std::min<qint64>(height < 0 ? -height : height, kMaximumSide + 1));
    bitmap.dotsPerMeterX = static_cast<qint32>(littleEndian32(info + 24));
    bitmap.dotsPerMeterY = static_cast<qint32>(littleEndian32(info + 28));
    bitmap.pixelsAt = littleEndian32(bytes + 10);
    // A 40-byte header, one colour plane, 24 bits a pixel and compression 0, which means none.
    const bool plain = littleEndian32(info) == kInfoHeaderSize && littleEndian16(info + 12) == 1 &&
                       littleEndian16(info + 14) == 24 && littleEndian32(info + 16) == 0;
    // A picture without a resolution of its own gets the reader's default, which depends on the screen.
    if (!plain || bitmap.width <= 0 || bitmap.width > kMaximumSide || bitmap.height <= 0 ||
        bitmap.height > kMaximumSide || bitmap.dotsPerMeterX <= 0 || bitmap.dotsPerMeterY <= 0 ||
        qint64{bitmap.width} * bitmap.height * 4 > decodeLimit)
        return std::nullopt;
    // Stored rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 +
    // 3) with the two low bits cleared gives 16.
    bitmap.stride = (qsizetype{bitmap.width} * 3 + 3) & ~qsizetype{3};
    // The pixels may not begin inside the 54 header bytes, and the last row must end within the
    // data.
    if (bitmap.pixelsAt < kFileHeaderSize + kInfoHeaderSize ||
        bitmap.pixelsAt + bitmap.stride * bitmap.height > data.size())
        return std::nullopt;
    return bitmap;
}

// The rows top to bottom, red, green and blue.
std::vector<uchar> rgbRows(const QByteArray& data, const PlainBitmap& bitmap) {
    const auto* pixels = reinterpret_cast<const uchar*>(data.constData()) + bitmap.pixelsAt;
    const qsizetype rowSize = qsizetype{bitmap.width} * 3;
    std::vector<uchar> rows(static_cast<size_t>(rowSize * bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        // Bottom-up bitmaps store the last row first: with a height of 3, output row 0 comes from
        // stored row 2.
        const uchar* from = pixels + bitmap.stride * (bitmap.topDown ? y : bitmap.height - 1 - y);
        uchar* to = rows.data() + rowSize * y;
        for (int x = 0; x < bitmap.width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return rows;
}

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// The bytes are already in memory. With a null pointer instead, libpng would use its own flush,
// which takes the io pointer for a stdio FILE.
void flushNothing(png_structp) {}

// The settings of the GUI library's PNG writer for such a picture: eight-bit RGB, the resolution in
// dots per meter, the library's default compression and filters.
bool writePng(QByteArray& out, const PlainBitmap& bitmap, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back to here, and setjmp then returns non-zero. Keep C++ objects with
    // destructors out of the code below, since the jump would skip them; the row pointers belong
    // to the caller for that reason.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, static_cast<png_uint_32>(bitmap.dotsPerMeterX),
                 static_cast<png_uint_32>(bitmap.dotsPerMeterY), PNG_RESOLUTION_METER);
    // Writes the chunks that precede the pixels, so size and resolution must be set by now.
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<BitmapAsPng> plainBitmapAsPng(const QByteArray& data, qint64 decodeLimit) {
    const std::optional<PlainBitmap> bitmap = plainBitmap(data, decodeLimit);
    if (!bitmap)
        return std::nullopt;
    std::vector<uchar> pixels = rgbRows(data, *bitmap);
    // These point into `pixels`, which must neither be resized nor go away before writePng()
    // returns.
    std::vector<png_bytep> rows(static_cast<size_t>(bitmap->height));
    for (int y = 0; y < bitmap->height; ++y)
        rows[static_cast<size_t>(y)] = pixels.data() + qsizetype{bitmap->width} * 3 * y;
    BitmapAsPng result{{bitmap->width, bitmap->height}, bitmap->dotsPerMeterX, bitmap->dotsPerMeterY, {}};
    if (!writePng(result.png, *bitmap, rows))
        return std::nullopt;
    return result;
}

} // namespace tavistra
