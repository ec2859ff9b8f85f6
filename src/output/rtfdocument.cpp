#include "output/rtfdocument.h"

#include "output/bitmappng.h"
#include "output/picturedecoding.h"
#include "output/textescape.h"

#include <QSize>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavistra {

namespace {

constexpr int kTwipsPerInch = 1440;
// The text width of the report's pages (letter paper, half-inch margins) less the tab before a picture.
constexpr int kPictureWidthLimit = 12240 - 2 * 720 - 720;
constexpr int kHexLineLength = 128;

// What the picture block states about a picture: its size in pixels and its resolution.
struct PictureGeometry {
    QSize pixels;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
};

// The picture's size in twips at its own resolution (96 dpi when it names none), narrowed to the limit.
QSize goalSize(const PictureGeometry& picture) {
    const auto twips = [](int pixels, int dotsPerMeter) {
        const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
        return static_cast<int>(pixels * kTwipsPerInch / dpi + 0.5);
    };
    int width = std::max(1, twips(picture.pixels.width(), picture.dotsPerMeterX));
    int height = std::max(1, twips(picture.pixels.height(), picture.dotsPerMeterY));
    if (width > kPictureWidthLimit) {
        height = std::max(1, static_cast<int>(static_cast<qint64>(height) * kPictureWidthLimit / width));
        width = kPictureWidthLimit;
    }
    return {width, height};
}

// ---- JPEG files read from their header -------------------------------------------------------------

// Decoding every photo of a large report only to learn its size and resolution costs many times the rest
// of the report; a plain JPEG file states both in its header. Anything unusual (no frame header before
// the scan, several frames, an Exif block that may turn the picture, a picture too large to decode) is
// left to the decoder, so the block comes out as the decoder would make it.

unsigned bigEndian16(const uchar* at) {
    return (unsigned{at[0]} << 8) | at[1];
}

// The resolution a JFIF density gives, as the decoder sets it; 0 leaves the picture's default.
int jfifDotsPerMeter(int unit, unsigned density) {
    if (unit == 1)
        return static_cast<int>(100. * density / 2.54);
    if (unit == 2)
        return static_cast<int>(100. * density);
    return 0;
}

// Tables, restart interval, application blocks and comments: headers that change neither size nor
// resolution.
bool isTableOrNote(uchar marker) {
    return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDD || marker == 0xFE ||
           (marker >= 0xE0 && marker <= 0xEF);
}

std::optional<PictureGeometry> jpegGeometry(const QByteArray& data) {
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return std::nullopt;
    // An image without density (or with a zero one) keeps the default of a new image.
    const QSize defaultResolution = defaultPictureDotsPerMeter();
    PictureGeometry geometry{{}, defaultResolution.width(), defaultResolution.height()};
    bool frame = false;
    qsizetype at = 2;
    for (;;) {
        if (at >= size || bytes[at] != 0xFF)
            return std::nullopt;
        while (at < size && bytes[at] == 0xFF)
            ++at;
        if (at + 2 >= size)
            return std::nullopt;
        const uchar marker = bytes[at++];
        if (marker == 0xDA) // the scan: every header has been seen
            break;
        const unsigned length = bigEndian16(bytes + at);
        if (length < 2 || at + length > size)
            return std::nullopt;
        const uchar* segment = bytes + at + 2;
        const unsigned segmentLength = length - 2;
        if (marker == 0xE0 && segmentLength >= 14 && std::memcmp(segment, "JFIF", 5) == 0) {
            const int unit = segment[7];
            if (const int x = jfifDotsPerMeter(unit, bigEndian16(segment + 8)); x > 0)
                geometry.dotsPerMeterX = x;
            if (const int y = jfifDotsPerMeter(unit, bigEndian16(segment + 10)); y > 0)
                geometry.dotsPerMeterY = y;
        } else if (marker == 0xE1) {
            return std::nullopt;
        } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (frame || segmentLength < 6)
                return std::nullopt;
            frame = true;
            geometry.pixels =
                QSize(static_cast<int>(bigEndian16(segment + 3)), static_cast<int>(bigEndian16(segment + 1)));
        } else if (!isTableOrNote(marker)) {
            return std::nullopt;
        }
        at += length;
    }
    const qint64 decodedBytes = qint64{geometry.pixels.width()} * geometry.pixels.height() * 4;
    if (!frame || geometry.pixels.isEmpty() || decodedBytes > pictureDecodeLimit() / 2)
        return std::nullopt;
    return geometry;
}

// The two lowercase hexadecimal digits of every byte value.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char digits[] = "0123456789abcdef";
    std::array<std::array<char, 2>, 256> pairs{};
    for (size_t value = 0; value < pairs.size(); ++value)
        pairs[value] = {digits[value >> 4], digits[value & 0xF]};
    return pairs;
}();

#if defined(__SSE2__)
// Sixteen bytes as 32 lowercase hexadecimal digits, high digit first.
void hexSixteen(const uchar* bytes, char* out) {
    const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i lowNibbles = _mm_set1_epi8(0x0f);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(data, 4), lowNibbles);
    const __m128i low = _mm_and_si128(data, lowNibbles);
    // A nibble becomes '0' + n, and 'a' + n - 10 from ten on.
    const auto digits = [](__m128i nibbles) {
        const __m128i letters =
            _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('a' - '0' - 10));
        return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
    };
    const __m128i highDigits = digits(high);
    const __m128i lowDigits = digits(low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(highDigits, lowDigits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(highDigits, lowDigits));
}
#endif

// The data as lowercase hexadecimal digits in lines of kHexLineLength, each ending in CR LF.
void appendHexLines(QByteArray& out, const QByteArray& data) {
    constexpr qsizetype kBytesPerLine = kHexLineLength / 2;
    const qsizetype size = data.size();
    const qsizetype lines = (size + kBytesPerLine - 1) / kBytesPerLine;
    const qsizetype from = out.size();
    out.resize(from + 2 * size + 2 * lines);
    char* at = out.data() + from;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype line = 0; line < size; line += kBytesPerLine) {
        const qsizetype end = std::min(size, line + kBytesPerLine);
        qsizetype i = line;
#if defined(__SSE2__)
        // Sixteen bytes at a time: pictures run to megabytes, and a table look-up per byte was the larger
        // part of making report.rtf.
        for (; i + 16 <= end; i += 16, at += 32)
            hexSixteen(bytes + i, at);
#endif
        for (; i < end; ++i, at += 2)
            std::memcpy(at, kHexPairs[bytes[i]].data(), 2);
        *at++ = '\r';
        *at++ = '\n';
    }
}

} // namespace

QByteArrayView rtfStyleBytes(int style) {
    static constexpr std::array<const char*, 8> codes = {
        "", "\\b ", "\\i ", "\\b\\i ", "\\ul ", "\\b\\ul ", "\\i\\ul ", "\\b\\i\\ul ",
    };
    return style >= 0 && style < 8 ? QByteArrayView(codes[static_cast<size_t>(style)]) : QByteArrayView();
}

QStringList rtfPartOpening(const QString& title) {
    return {QString(), QStringLiteral("\\page"), QStringLiteral("\\pard \\qc"),
            QStringLiteral("\\plain \\f3\\fs0 \\par"),
            QStringLiteral("\\plain \\f3\\fs30 \\cbpat5\\b %1\\par").arg(rtfText(title))};
}

std::string rtfPartOpeningBytes(const QString& title) {
    QByteArray lines;
    for (const QString& line : rtfPartOpening(title))
        appendRtfLine(lines, line);
    return lines.toStdString();
}

void appendRtfBodyLine(std::string& out, std::initializer_list<RtfPiece> pieces) {
    out += "\\plain \\f3\\fs22 ";
    for (const RtfPiece& piece : pieces) {
        switch (piece.kind) {
        case RtfPiece::Kind::Rtf:
            out.append(piece.bytes.data(), static_cast<size_t>(piece.bytes.size()));
            break;
        case RtfPiece::Kind::Text:
            appendRtfText(out, piece.bytes);
            break;
        case RtfPiece::Kind::Block:
            appendRtfTextWithLineBreaks(out, piece.bytes, piece.lineBreak);
            break;
        }
    }
    out += "\r\n";
}

QString rtfFs22(const QString& content) {
    return QStringLiteral("\\plain \\f3\\fs22 ") + content;
}

QString rtfBlock(const QString& text, const QString& marker) {
    return rtfTextWithLineBreaks(text, marker);
}

namespace {

// A \pict group split where its hexadecimal goes: the opening line and the bytes to write in hexadecimal
// after it; a closing brace follows them.
struct PictureBlock {
    QByteArray opening;
    QByteArray bytes;
};

PictureBlock pictureBlock(QStringView blip, const PictureGeometry& picture, const QByteArray& bytes) {
    const QSize goal = goalSize(picture);
    return {QStringLiteral("{\\pict%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\r\n")
                .arg(blip)
                .arg(picture.pixels.width())
                .arg(picture.pixels.height())
                .arg(goal.width())
                .arg(goal.height())
                .toLatin1(),
            bytes};
}

// The picture the bytes hold; none when they hold no picture the program reads (or nothing at all).
std::optional<PictureBlock> rtfPictureBlock(const QByteArray& data) {
    if (const std::optional<PictureGeometry> jpeg = jpegGeometry(data))
        return pictureBlock(u"\\jpegblip", *jpeg, data);
    if (const std::optional<BitmapAsPng> bitmap = plainBitmapAsPng(data, pictureDecodeLimit()))
        return pictureBlock(u"\\pngblip", {bitmap->pixels, bitmap->dotsPerMeterX, bitmap->dotsPerMeterY},
                            bitmap->png);
    const std::optional<DecodedPicture> decoded = decodePicture(data);
    if (!decoded)
        return std::nullopt;
    const PictureGeometry geometry{decoded->pixels, decoded->dotsPerMeterX, decoded->dotsPerMeterY};
    if (decoded->format == "jpeg")
        return pictureBlock(u"\\jpegblip", geometry, data);
    return pictureBlock(u"\\pngblip", geometry, decoded->format == "png" ? data : decoded->png);
}

QByteArray pictureFieldHead(const QString& fileName, QByteArrayView before) {
    // Every character is 7-bit, as rtfText leaves them; Latin-1 is how report.rtf encodes a line.
    QByteArray head = before.toByteArray();
    head += QStringLiteral("{\\field\\fldpriv\\flddirty {\\*\\fldinst INCLUDEPICTURE \"images/%1\"  "
                           "\\\\* mergeformat \\\\d }")
                .arg(rtfFieldArgument(fileName))
                .toLatin1();
    return head;
}

constexpr QByteArrayView kFieldResult = "{\\fldrslt ";

} // namespace

RtfPictureFieldParts rtfPictureFieldParts(const QString& fileName, const QByteArray& picture,
                                          QByteArrayView before) {
    // Without a picture the field would show as an empty frame.
    if (fileName.isEmpty())
        return {before.toByteArray(), {}, {}};
    RtfPictureFieldParts parts{pictureFieldHead(fileName, before), {}, {}};
    if (std::optional<PictureBlock> block = rtfPictureBlock(picture)) {
        parts.before += kFieldResult;
        parts.before += block->opening;
        parts.picture = std::move(block->bytes);
        parts.after = "}}}"; // the picture, the field's result, the field
    } else {
        parts.before += '}';
    }
    return parts;
}

QString rtfHyperlinkField(const QString& url, const QString& format, const QString& content) {
    return QStringLiteral("{\\field{\\*\\fldinst { HYPERLINK \"%1\" }}{\\fldrslt{{%2 %3}}}}")
        .arg(rtfFieldArgument(url), format, content);
}

void RtfDocument::addIndexLine(const QString& name, int page) {
    insertAtIndex(
        QStringLiteral("\\plain \\f3\\fs22 %1 \\tab %2\\par").arg(rtfText(name), QString::number(page)));
}

RtfDocument::~RtfDocument() {
    for (Line& line : m_lines) {
        if (auto* pending = std::get_if<std::future<RtfPictureFieldParts>>(&line);
            pending && pending->valid())
            pending->wait();
    }
}

void RtfDocument::addLines(const QStringList& lines) {
    for (const QString& line : lines)
        addLine(line);
}

void RtfDocument::append(RtfDocument&& part) {
    m_lines.reserve(m_lines.size() + part.m_lines.size());
    std::move(part.m_lines.begin(), part.m_lines.end(), std::back_inserter(m_lines));
    part.m_lines.clear();
}

namespace {

// Every line is 7-bit text already: rtfText escapes whatever else a report holds.
void appendAscii(QByteArray& out, QStringView text) {
    out += text.toLatin1();
}

} // namespace

void appendRtfLine(QByteArray& out, QStringView line) {
    appendReportLine(out, line, appendAscii);
}

void RtfDocument::writeTo(const QString& path) {
    // Each run of text lines is encoded into a piece of its own; the parts encoded as they were built are
    // written from where they were made. A picture's hexadecimal, most of the file, is made as it is
    // written, in one buffer used again for every picture: held for the whole file, it would take tens of
    // megabytes of fresh memory.
    ReportFileWriter file(path);
    static constexpr QByteArrayView kLineEnd("\r\n");
    std::deque<QByteArray> textRuns(1);
    std::vector<QByteArrayView> pieces;
    QByteArray hex;
    const auto endTextRun = [&] {
        if (!textRuns.back().isEmpty()) {
            pieces.emplace_back(textRuns.back());
            textRuns.emplace_back();
        }
    };
    for (Line& line : m_lines) {
        if (const auto* text = std::get_if<QString>(&line)) {
            appendRtfLine(textRuns.back(), *text);
        } else if (const auto* encoded = std::get_if<std::string>(&line)) {
            endTextRun();
            pieces.emplace_back(encoded->data(), static_cast<qsizetype>(encoded->size()));
        } else {
            const RtfPictureFieldParts picture = std::get<std::future<RtfPictureFieldParts>>(line).get();
            hex.resize(0);
            appendHexLines(hex, picture.picture);
            endTextRun();
            pieces.insert(pieces.end(), {picture.before, hex, picture.after, kLineEnd});
            file.write(pieces);
            pieces.clear();
            textRuns.erase(textRuns.begin(), std::prev(textRuns.end()));
        }
    }
    pieces.emplace_back(textRuns.back());
    file.write(pieces);
    file.finish();
}

void RtfDocument::insertAtIndex(const QString& line) {
    if (m_indexInsertion < 0)
        return;
    m_lines.emplace(m_lines.begin() + m_indexInsertion++, line);
}

void RtfDocument::beginPart(const QString& title) {
    addLines(rtfPartOpening(title));
}

} // namespace tavistra
