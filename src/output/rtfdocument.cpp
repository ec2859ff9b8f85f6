#include "output/rtfdocument.h"

#include "output/textescape.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>

namespace tavistra {

namespace {

constexpr int kTwipsPerInch = 1440;
// The text width of the report's pages (letter paper, half-inch margins) less the tab before a picture.
constexpr int kPictureWidthLimit = 12240 - 2 * 720 - 720;
constexpr int kHexLineLength = 128;

QByteArray pngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The picture's size in twips at its own resolution (96 dpi when it names none), narrowed to the limit.
QSize goalSize(const QImage& image) {
    const auto twips = [](int pixels, int dotsPerMeter) {
        const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
        return static_cast<int>(pixels * kTwipsPerInch / dpi + 0.5);
    };
    int width = std::max(1, twips(image.width(), image.dotsPerMeterX()));
    int height = std::max(1, twips(image.height(), image.dotsPerMeterY()));
    if (width > kPictureWidthLimit) {
        height = std::max(1, static_cast<int>(static_cast<qint64>(height) * kPictureWidthLimit / width));
        width = kPictureWidthLimit;
    }
    return {width, height};
}

// The data as hexadecimal digits in lines of kHexLineLength.
void appendHexLines(QString& out, const QByteArray& data) {
    const QByteArray hex = data.toHex();
    out.reserve(out.size() + hex.size() + hex.size() / kHexLineLength * 2 + 2);
    for (qsizetype at = 0; at < hex.size(); at += kHexLineLength) {
        out += QLatin1StringView(hex.constData() + at, std::min<qsizetype>(kHexLineLength, hex.size() - at));
        out += QStringLiteral("\r\n");
    }
}

} // namespace

QString rtfStyleCodes(int style) {
    static const std::array<QString, 8> codes = {
        QString(),
        QStringLiteral("\\b "),
        QStringLiteral("\\i "),
        QStringLiteral("\\b\\i "),
        QStringLiteral("\\ul "),
        QStringLiteral("\\b\\ul "),
        QStringLiteral("\\i\\ul "),
        QStringLiteral("\\b\\i\\ul "),
    };
    return style >= 0 && style < 8 ? codes[static_cast<size_t>(style)] : QString();
}

QString rtfBlock(const QString& text, const QString& marker) {
    return convertLineBreaks(rtfText(text), marker);
}

QString rtfPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QString blip = QStringLiteral("\\jpegblip");
    if (format != "jpeg") {
        blip = QStringLiteral("\\pngblip");
        if (format != "png")
            data = pngBytes(image);
    }
    const QSize goal = goalSize(image);
    QString result = QStringLiteral("{\\pict%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\r\n")
                         .arg(blip)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(goal.width())
                         .arg(goal.height());
    appendHexLines(result, data);
    result += QLatin1Char('}');
    return result;
}

QString rtfPictureField(const QString& fileName, const QString& picture) {
    const QString result =
        picture.isEmpty() ? QString() : QStringLiteral("{\\fldrslt ") + picture + QLatin1Char('}');
    return QStringLiteral(
               "{\\field\\fldpriv\\flddirty {\\*\\fldinst INCLUDEPICTURE \"images/%1\"  \\\\* mergeformat "
               "\\\\d }%2}")
        .arg(rtfFieldArgument(fileName), result);
}

QString rtfHyperlinkField(const QString& url, const QString& format, const QString& content) {
    return QStringLiteral("{\\field{\\*\\fldinst { HYPERLINK \"%1\" }}{\\fldrslt{{%2 %3}}}}")
        .arg(rtfFieldArgument(url), format, content);
}

void RtfDocument::addIndexLine(const QString& name, int page) {
    insertAtIndex(
        QStringLiteral("\\plain \\f3\\fs22 %1 \\tab %2\\par").arg(rtfText(name), QString::number(page)));
}

void RtfDocument::insertAtIndex(const QString& line) {
    if (m_indexInsertion < 0)
        return;
    m_lines.insert(m_indexInsertion++, line);
}

void RtfDocument::beginPart(const QString& title) {
    m_lines << QString() << QStringLiteral("\\page") << QStringLiteral("\\pard \\qc")
            << QStringLiteral("\\plain \\f3\\fs0 \\par")
            << QStringLiteral("\\plain \\f3\\fs30 \\cbpat5\\b %1\\par").arg(rtfText(title));
}

} // namespace tavistra
