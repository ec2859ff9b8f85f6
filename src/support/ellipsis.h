#pragma once

#include <QFontMetrics>
#include <QString>
#include <functional>

namespace tavistra {

// How a label shortens a text that is too wide for it (`TEllipseType`).
enum class TEllipseType { etNone, etEndEllipse, etPathEllipse, etURLEllipse };

// The width of a text as it would be drawn.
using TextWidth = std::function<int(const QString&)>;

TextWidth fontTextWidth(const QFontMetrics& metrics);

// The longest start of the text that, followed by "...", fits the width, with the "..." appended.
// Empty when the text fits as it is or when not even one character fits.
QString endEllipsis(const QString& text, int width, const TextWidth& measure);

// The longest start of the part before the last "/" or "\" that, followed by "..." and the rest from
// that separator, fits the width. Empty when the text fits, has no separator or no start fits.
QString pathEllipsis(const QString& text, int width, const TextWidth& measure);

// What a label shows in the width: the text when it fits; else the end-shortened text, replaced by the
// path-shortened one unless the type is etEndEllipse; the text unchanged when neither fits.
QString shortenToWidth(const QString& text, int width, TEllipseType type, const TextWidth& measure);

// A list cell's text: the text when it fits, else the end-shortened text, else nothing at all.
QString elideCellText(const QString& text, int width, const TextWidth& measure);

} // namespace tavistra
