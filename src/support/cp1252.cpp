/*
 * Converts between UTF-16 text and windows-1252 bytes. One table serves both directions: decoding
 * indexes it by byte, encoding searches it for the character, so any decoded byte encodes back to
 * itself. Encoding walks the text by code point and hands what has no byte to the caller's escape.
 */
#include "support/cp1252.h"

#include <array>

namespace tavistra {

namespace {

// The characters of bytes 0x80 to 0x9F; the others are the Latin-1 characters of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString decodeCp1252(QByteArrayView bytes) {
    // The buffer may start uninitialized because each byte yields exactly one UTF-16 unit, filling
    // it completely.
    QString result(bytes.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = (value >= 0x80 && value <= 0x9F) ? QChar(kHighControls[value - 0x80]) : QChar(value);
    }
    return result;
}

int cp1252Byte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    // U+20AC is found at index 0 and gives 0x80; U+0080 is not in the table and gives -1.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == character)
            return 0x80 + i;
    }
    return -1;
}

bool fitsCp1252(QStringView text) {
    // Checking single units is enough: surrogates have no byte, so a pair fails at its first half.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && cp1252Byte(c.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray encodeCp1252(QStringView text, Cp1252Escape escape) {
    QByteArray result;
    result.reserve(text.size());
    appendCp1252(result, text, escape);
    return result;
}

void appendCp1252(QByteArray& out, QStringView text, Cp1252Escape escape) {
    for (qsizetype i = 0; i < text.size();) {
        // This call advances i, so a surrogate pair yields one escape, not two: U+1F600 becomes
        // "&#128512;" with numericCharacterReference.
        const char32_t character = nextCodePoint(text, i);
        const int byte = cp1252Byte(character);
        if (byte >= 0)
            out.append(static_cast<char>(byte));
        else
            out.append(escape ? escape(character) : QByteArray("?"));
    }
}

char32_t nextCodePoint(QStringView text, qsizetype& index) {
    const QChar first = text[index++];
    if (first.isHighSurrogate() && index < text.size() && text[index].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[index++]);
    return first.isSurrogate() ? char32_t(0xFFFD) : char32_t(first.unicode());
}

QByteArray numericCharacterReference(char32_t character) {
    return "&#" + QByteArray::number(static_cast<uint>(character)) + ';';
}

} // namespace tavistra
