#pragma once

#include <QString>

namespace tavistra {

// Each byte of the text (UTF-8; an ASCII character is its own code) combined by exclusive-or with the
// key's byte at the same position modulo the key length, written as two lower-case hexadecimal digits.
// An empty key leaves the bytes as they are.
QString ScrambleToHex(const QString& text, const QString& key);
// The reverse: each pair of characters read as a hexadecimal byte (32 when not hexadecimal; a trailing
// odd character is ignored), combined with the key as above.
QString UnscrambleFromHex(const QString& hex, const QString& key);

} // namespace tavistra
