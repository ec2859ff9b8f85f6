/*
 * Mixes text with a repeating key and writes it as hexadecimal, and reads it back. Exclusive-or
 * undoes itself, so both directions use the same keyByte with the same positions.
 */
#include "support/scramble.h"

#include <QByteArray>

namespace tavistra {

namespace {

char keyByte(const QByteArray& key, qsizetype position) {
    // The empty case comes first because a modulo by zero is undefined.
    return key.isEmpty() ? '\0' : key.at(position % key.size());
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString ScrambleToHex(const QString& text, const QString& key) {
    const QByteArray bytes = text.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    QByteArray mixed(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        mixed[i] = static_cast<char>(bytes.at(i) ^ keyByte(keyBytes, i));
    return QString::fromLatin1(mixed.toHex());
}

QString UnscrambleFromHex(const QString& hex, const QString& key) {
    const QByteArray keyBytes = key.toUtf8();
    QByteArray bytes;
    for (qsizetype pair = 0; 2 * pair + 1 < hex.size(); ++pair) {
        const int high = hexDigit(hex.at(2 * pair));
        const int low = hexDigit(hex.at(2 * pair + 1));
        // A bad pair still yields one byte, which keeps later pairs aligned with their key bytes.
        const int value = high < 0 || low < 0 ? 32 : high * 16 + low;
        bytes.append(static_cast<char>(value ^ keyByte(keyBytes, pair)));
    }
    return QString::fromUtf8(bytes);
}

} // namespace tavistra
