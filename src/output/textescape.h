#pragma once

// Putting the report's texts into HTML pages and RTF documents: every inserted text is escaped for
// its place, so that what was typed prints as typed and never changes the markup around it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>

namespace tavistra {

// ---- texts of both formats ----------------------------------------------------------------------

// Line breaks of a stored text in the output: trailing LFs are removed (a CR stops the removal), then
// every CR, and each remaining LF becomes `marker`. An empty text stays empty.
QString convertLineBreaks(const QString& text, QStringView marker);

// The text without leading and trailing blanks and control characters.
QString trimBlanks(const QString& text);

// ---- HTML ----------------------------------------------------------------------------------------

// Text between tags: & < > and " become entities. Line breaks are kept for convertLineBreaks.
QString htmlText(QStringView text);
// The same, sharing the text when nothing in it needs an entity.
QString htmlText(const QString& text);
// htmlText, then convertLineBreaks, in one pass: the texts of a report's pages mostly come this way.
QString htmlTextWithLineBreaks(const QString& text, QStringView marker);
// Text inside a double-quoted attribute value.
QString htmlAttribute(QStringView text);
// An address as typed (a web site, an e-mail address): characters that may not appear in a URL
// (blanks, quotes, angle brackets, backslash, braces, controls, anything outside ASCII) are
// percent-encoded, the rest is kept, so "https://x.org/a?b=1&c=2" stays as it is.
QString urlFromTyped(QStringView text);
// The target of a link to an address typed in a document (its Website): urlFromTyped() of it when it
// is an http, https or mailto address, else empty: any other scheme (javascript:, data:, file:...) or
// none at all is shown as text, never made a link.
QString reportLinkTarget(QStringView typed);
// A file name as one relative URL path segment: everything but letters, digits and "-._~" is
// percent-encoded ("my photo#1.bmp" -> "my%20photo%231.bmp").
QString urlPathSegment(QStringView fileName);

// A page line in windows-1252, appended; characters the code page lacks become numeric character
// references.
void appendHtmlLine(QByteArray& out, QStringView line);

// ---- RTF -----------------------------------------------------------------------------------------

// Text in an RTF document, as 7-bit characters: \ { } are escaped, windows-1252 characters above
// 127 become \'hh, every other character \uN? (N a signed 16-bit unit, surrogate pairs as two).
// Line breaks are kept for convertLineBreaks.
QString rtfText(QStringView text);
// rtfText, then convertLineBreaks, in one pass.
QString rtfTextWithLineBreaks(const QString& text, QStringView marker);
// rtfText and rtfTextWithLineBreaks of a stored text in UTF-8, appended to report.rtf's bytes: the same
// characters, without making the text a QString first (most of report.rtf's text comes this way).
void appendRtfText(std::string& out, QByteArrayView utf8);
void appendRtfTextWithLineBreaks(std::string& out, QByteArrayView utf8, QByteArrayView marker);
// A quoted argument of a field instruction (INCLUDEPICTURE "..."): the field's own escapes for
// backslash and quote first, then rtfText.
QString rtfFieldArgument(QStringView text);

} // namespace tavistra
