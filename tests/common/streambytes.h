#pragma once

// Builds component stream bytes by hand, so that tests state the exact layout they expect.

#include <QByteArray>
#include <QtEndian>

namespace tavistra::test {

// A short string: one length byte, then the bytes.
inline QByteArray ss(const QByteArray& text) {
    return char(text.size()) + text;
}

inline QByteArray le16(qint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray le32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A 0x06 text.
inline QByteArray str(const QByteArray& text) {
    return '\x06' + ss(text);
}

// Signature, class name and component name.
inline QByteArray streamHead(const QByteArray& className, const QByteArray& name) {
    return "TPF0" + ss(className) + ss(name);
}

// The designer position and the two list ends that close a stored component.
inline QByteArray streamTail(qint8 left, qint16 top) {
    return ss("Left") + '\x02' + char(left) + ss("Top") + '\x03' + le16(top) + QByteArray(2, '\0');
}

} // namespace tavistra::test
