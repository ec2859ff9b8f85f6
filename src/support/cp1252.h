#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tavistra {

// The Windows western code page (windows-1252), which older files and the report output use.
// A small codec of our own: Qt's codecs depend on how Qt was built.

// Every byte decodes; the five bytes the code page leaves undefined map to the C1 controls of the same value.
QString decodeCp1252(QByteArrayView bytes);

// The code page byte for a character, or -1 when it has none.
int cp1252Byte(char32_t character);

bool fitsCp1252(QStringView text);

// Encodes text; each character outside the code page is written by `escape` (as text of ASCII characters),
// or as "?" when no escape is given.
using Cp1252Escape = QByteArray (*)(char32_t character);
QByteArray encodeCp1252(QStringView text, Cp1252Escape escape = nullptr);
// The same, appended.
void appendCp1252(QByteArray& out, QStringView text, Cp1252Escape escape = nullptr);

// The code point at `index` (a surrogate pair read as one; a lone surrogate as U+FFFD); advances `index`.
char32_t nextCodePoint(QStringView text, qsizetype& index);

// "&#N;" — how HTML and XML write a character the code page lacks.
QByteArray numericCharacterReference(char32_t character);

} // namespace tavistra
