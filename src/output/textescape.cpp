#include "output/textescape.h"

#include "support/cp1252.h"

#include <QUrl>
#include <array>

namespace tavistra {

namespace {

bool isBlankOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

// Characters that may stand in a URL as typed; everything else is percent-encoded.
bool keepInTypedUrl(char32_t c) {
    if (c <= 0x20 || c >= 0x7F)
        return false;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return false;
    default:
        return true;
    }
}

void appendPercentEncoded(QString& out, char32_t c) {
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    for (const char byte : utf8)
        out += QStringLiteral("%%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
}

void appendRtfUnit(QString& out, char16_t unit) {
    out += QStringLiteral("\\u") + QString::number(static_cast<qint16>(unit)) + QLatin1Char('?');
}

} // namespace

// Line feeds at the end go, carriage returns go, and every other line feed becomes the marker; in one pass,
// since most texts of a large report go through here.
QString convertLineBreaks(const QString& text, QStringView marker) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char('\n'))
        --end;
    const QStringView kept = QStringView(text).first(end);
    const qsizetype feeds = kept.count(QLatin1Char('\n'));
    if (feeds == 0 && !kept.contains(QLatin1Char('\r')))
        return end == text.size() ? text : kept.toString();
    QString result;
    result.reserve(end + feeds * (marker.size() - 1));
    qsizetype plain = 0; // start of the characters not yet copied
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = kept[i].unicode();
        if (c != '\n' && c != '\r')
            continue;
        result += kept.sliced(plain, i - plain);
        if (c == '\n')
            result += marker;
        plain = i + 1;
    }
    result += kept.sliced(plain);
    return result;
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

// The entity of a character that cannot stand as itself between tags, or nothing.
QLatin1StringView htmlEntity(char16_t c) {
    switch (c) {
    case '&':
        return QLatin1StringView("&amp;");
    case '<':
        return QLatin1StringView("&lt;");
    case '>':
        return QLatin1StringView("&gt;");
    case '"':
        return QLatin1StringView("&quot;");
    default:
        return {};
    }
}

// Characters that htmlText or convertLineBreaks change: all of them below '?'.
bool changedInHtmlBlock(char16_t c) {
    return c < '?' && (c == '&' || c == '<' || c == '>' || c == '"' || c == '\r' || c == '\n');
}

bool changedInHtmlText(char16_t c) {
    return c < '?' && (c == '&' || c == '<' || c == '>' || c == '"');
}

qsizetype firstChangedInHtmlText(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && !changedInHtmlText(text[i].unicode()))
        ++i;
    return i;
}

// A text escaped for its format with its line breaks converted as convertLineBreaks does, in one pass:
// `changed` names CR, LF and the characters that go through `escape`. Shares the text when nothing in it
// changes.
template <typename Changed, typename Escape>
QString escapedWithLineBreaks(const QString& text, QStringView marker, Changed changed, Escape escape) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char('\n'))
        --end;
    const QChar* const data = text.constData();
    qsizetype first = 0;
    while (first < end && !changed(data[first].unicode()))
        ++first;
    if (first == end)
        return end == text.size() ? text : text.first(end);
    QString result;
    result.reserve(end + (end - first) / 8 + 2 * marker.size() + 8);
    qsizetype plain = 0; // start of the characters not yet copied
    for (qsizetype i = first; i < end; ++i) {
        const char16_t c = data[i].unicode();
        if (!changed(c))
            continue;
        result.append(data + plain, i - plain);
        if (c == '\n')
            result += marker;
        else if (c != '\r')
            escape(result, data[i]);
        plain = i + 1;
    }
    result.append(data + plain, end - plain);
    return result;
}

} // namespace

QString htmlText(QStringView text) {
    const qsizetype first = firstChangedInHtmlText(text);
    if (first == text.size())
        return text.toString();
    QString result;
    result.reserve(text.size() + text.size() / 8 + 8);
    qsizetype plain = 0; // start of the characters not yet copied
    for (qsizetype i = first; i < text.size(); ++i) {
        const QLatin1StringView entity = htmlEntity(text[i].unicode());
        if (entity.isEmpty())
            continue;
        result += text.sliced(plain, i - plain);
        result += entity;
        plain = i + 1;
    }
    result += text.sliced(plain);
    return result;
}

QString htmlText(const QString& text) {
    return firstChangedInHtmlText(text) == text.size() ? text : htmlText(QStringView(text));
}

QString htmlTextWithLineBreaks(const QString& text, QStringView marker) {
    return escapedWithLineBreaks(text, marker, changedInHtmlBlock,
                                 [](QString& out, QChar c) { out += htmlEntity(c.unicode()); });
}

QString htmlAttribute(QStringView text) {
    return htmlText(text).replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

QString urlFromTyped(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (keepInTypedUrl(c))
            result += QChar(static_cast<char16_t>(c));
        else
            appendPercentEncoded(result, c);
    }
    return result;
}

QString reportLinkTarget(QStringView typed) {
    const QString url = urlFromTyped(typed);
    for (const QLatin1String scheme :
         {QLatin1String("http://"), QLatin1String("https://"), QLatin1String("mailto:")}) {
        if (url.startsWith(scheme, Qt::CaseInsensitive))
            return url;
    }
    return {};
}

QString urlPathSegment(QStringView fileName) {
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName.toString()));
}

void appendHtmlLine(QByteArray& out, QStringView line) {
    appendCp1252(out, line, numericCharacterReference);
}

namespace {

bool plainInRtf(char16_t unit) {
    return unit < 0x80 && unit != '\\' && unit != '{' && unit != '}';
}

// A character that cannot stand as itself in an RTF document, escaped.
void appendRtfEscaped(QString& out, QChar c) {
    const char16_t unit = c.unicode();
    if (unit < 0x80) {
        out += QLatin1Char('\\');
        out += c;
    } else if (const int byte = c.isSurrogate() ? -1 : cp1252Byte(unit); byte >= 0) {
        static constexpr char kHex[] = "0123456789abcdef";
        const char16_t escape[] = {u'\\', u'\'', char16_t(kHex[byte >> 4]), char16_t(kHex[byte & 15])};
        out.append(reinterpret_cast<const QChar*>(escape), 4);
    } else {
        appendRtfUnit(out, unit);
    }
}

} // namespace

QString rtfText(QStringView text) {
    QString result;
    result.reserve(text.size() + text.size() / 8);
    qsizetype plain = 0; // start of the characters not yet copied
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (plainInRtf(text[i].unicode()))
            continue;
        result += text.sliced(plain, i - plain);
        appendRtfEscaped(result, text[i]);
        plain = i + 1;
    }
    result += text.sliced(plain);
    return result;
}

QString rtfTextWithLineBreaks(const QString& text, QStringView marker) {
    // Looked up for the 7-bit characters, most of a text: every other one is escaped.
    static constexpr auto kChangedBelow128 = [] {
        std::array<bool, 128> changed{};
        for (const char c : {'\\', '{', '}', '\r', '\n'})
            changed[static_cast<size_t>(c)] = true;
        return changed;
    }();
    const auto changed = [](char16_t c) { return c >= 128 || kChangedBelow128[c]; };
    return escapedWithLineBreaks(text, marker, changed, appendRtfEscaped);
}

namespace {

// A character read from UTF-8 and its length in bytes; a length of 0 for a sequence that the text's
// QString might read otherwise (an ill-formed one, a byte order mark, a noncharacter): such a text goes
// the QString way, which decides how it reads.
struct Utf8Character {
    char32_t code = 0;
    int length = 0;
};

bool isContinuation(uchar byte) {
    return (byte & 0xC0) == 0x80;
}

Utf8Character decodeUtf8(const uchar* at, const uchar* end) {
    const uchar lead = at[0];
    const qsizetype left = end - at;
    char32_t code = 0;
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && isContinuation(at[1])) {
        code = char32_t(lead & 0x1F) << 6 | (at[1] & 0x3F);
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && isContinuation(at[1]) && isContinuation(at[2])) {
        code = char32_t(lead & 0x0F) << 12 | char32_t(at[1] & 0x3F) << 6 | (at[2] & 0x3F);
        length = code >= 0x800 && (code < 0xD800 || code > 0xDFFF) ? 3 : 0;
    } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && isContinuation(at[1]) && isContinuation(at[2]) &&
               isContinuation(at[3])) {
        code = char32_t(lead & 0x07) << 18 | char32_t(at[1] & 0x3F) << 12 | char32_t(at[2] & 0x3F) << 6 |
               (at[3] & 0x3F);
        length = code >= 0x10000 && code <= 0x10FFFF ? 4 : 0;
    }
    const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
    if (length == 0 || nonCharacter || code == 0xFEFF)
        return {};
    return {code, length};
}

void appendRtfUnitBytes(std::string& out, char16_t unit) {
    if (const int byte = QChar::isSurrogate(unit) ? -1 : cp1252Byte(unit); byte >= 0) {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escape[] = {'\\', '\'', kHex[byte >> 4], kHex[byte & 15]};
        out.append(escape, 4);
    } else {
        out += "\\u";
        out += std::to_string(static_cast<qint16>(unit));
        out += '?';
    }
}

// A character above 127 as rtfText writes it: a pair of UTF-16 units for one beyond the first plane.
void appendRtfCharacterBytes(std::string& out, char32_t code) {
    if (code <= 0xFFFF) {
        appendRtfUnitBytes(out, static_cast<char16_t>(code));
        return;
    }
    appendRtfUnitBytes(out, QChar::highSurrogate(code));
    appendRtfUnitBytes(out, QChar::lowSurrogate(code));
}

// What rtfText or rtfTextWithLineBreaks (with `marker`) do to each 7-bit character.
enum class AsciiInRtf : char { Kept, Escaped, Dropped, LineBreak };

template <bool kLineBreaks>
constexpr std::array<AsciiInRtf, 128> kAsciiInRtf = [] {
    std::array<AsciiInRtf, 128> table{};
    for (const char c : {'\\', '{', '}'})
        table[static_cast<size_t>(c)] = AsciiInRtf::Escaped;
    if (kLineBreaks) {
        table['\r'] = AsciiInRtf::Dropped;
        table['\n'] = AsciiInRtf::LineBreak;
    }
    return table;
}();

// Appends the text's RTF; false, with `out` as it was, when the text holds a sequence to leave to QString.
template <bool kLineBreaks>
bool appendRtfOfUtf8(std::string& out, QByteArrayView utf8, QByteArrayView marker) {
    qsizetype size = utf8.size();
    if (kLineBreaks) {
        while (size > 0 && utf8[size - 1] == '\n')
            --size;
    }
    const size_t start = out.size();
    out.reserve(start + static_cast<size_t>(size + size / 8 + 16));
    const auto* const begin = reinterpret_cast<const uchar*>(utf8.data());
    const uchar* const end = begin + size;
    const uchar* plain = begin; // start of the characters not yet copied
    for (const uchar* at = begin; at < end;) {
        const uchar byte = *at;
        if (byte < 0x80 && kAsciiInRtf<kLineBreaks>[byte] == AsciiInRtf::Kept) {
            ++at;
            continue;
        }
        out.append(reinterpret_cast<const char*>(plain), static_cast<size_t>(at - plain));
        if (byte >= 0x80) {
            const Utf8Character character = decodeUtf8(at, end);
            if (character.length == 0) {
                out.resize(start);
                return false;
            }
            appendRtfCharacterBytes(out, character.code);
            at += character.length;
        } else {
            switch (kAsciiInRtf<kLineBreaks>[byte]) {
            case AsciiInRtf::Escaped:
                out += '\\';
                out += static_cast<char>(byte);
                break;
            case AsciiInRtf::LineBreak:
                out.append(marker.data(), static_cast<size_t>(marker.size()));
                break;
            default:
                break;
            }
            ++at;
        }
        plain = at;
    }
    out.append(reinterpret_cast<const char*>(plain), static_cast<size_t>(end - plain));
    return true;
}

} // namespace

void appendRtfText(std::string& out, QByteArrayView utf8) {
    if (!appendRtfOfUtf8<false>(out, utf8, {}))
        out += rtfText(QString::fromUtf8(utf8)).toLatin1().toStdString();
}

void appendRtfTextWithLineBreaks(std::string& out, QByteArrayView utf8, QByteArrayView marker) {
    if (!appendRtfOfUtf8<true>(out, utf8, marker))
        out += rtfTextWithLineBreaks(QString::fromUtf8(utf8), QString::fromLatin1(marker))
                   .toLatin1()
                   .toStdString();
}

QString rtfFieldArgument(QStringView text) {
    QString escaped = text.toString();
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return rtfText(escaped);
}

} // namespace tavistra
