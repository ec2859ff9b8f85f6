#pragma once

// The building blocks of report.rtf. Texts are passed as stored and escaped here.

#include "output/reportwriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <future>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace tavistra {

// The control words of a narrative's style bits; they need no closing, every line starts with \plain.
QByteArrayView rtfStyleBytes(int style);

// The opening of every part after the index: a page break and the title on a grey banner.
QStringList rtfPartOpening(const QString& title);
// The same lines in report.rtf's bytes, each ending in CR LF.
std::string rtfPartOpeningBytes(const QString& title);
// "\plain \f3\fs22 " followed by RTF content: the report's body text.
QString rtfFs22(const QString& content);

// A piece of a line of report.rtf: control words as they are, or a stored text (UTF-8) escaped as
// rtfText writes it, or as rtfTextWithLineBreaks with `lineBreak` as the marker.
struct RtfPiece {
    enum class Kind { Rtf, Text, Block };

    RtfPiece(const char* rtf) : bytes(rtf) {}
    RtfPiece(QByteArrayView rtf) : bytes(rtf) {}
    RtfPiece(const QByteArray& rtf) : bytes(rtf) {}
    static RtfPiece text(QByteArrayView utf8) { return {utf8, {}, Kind::Text}; }
    static RtfPiece block(QByteArrayView utf8, QByteArrayView lineBreak) {
        return {utf8, lineBreak, Kind::Block};
    }

    QByteArrayView bytes;
    QByteArrayView lineBreak;
    Kind kind = Kind::Rtf;

private:
    RtfPiece(QByteArrayView utf8, QByteArrayView breakBytes, Kind pieceKind)
        : bytes(utf8), lineBreak(breakBytes), kind(pieceKind) {}
};
// A line of body text appended to report.rtf's bytes: "\plain \f3\fs22 ", the pieces, CR LF.
void appendRtfBodyLine(std::string& out, std::initializer_list<RtfPiece> pieces);

// A text as RTF with its line breaks as `marker` ("\par " or "\par\tab ").
QString rtfBlock(const QString& text, const QString& marker);

// A picture of the output folder's images/ linked by an INCLUDEPICTURE field, from the picture file's
// bytes. When they are a picture the program reads, the field's result carries it too (\pict with PNG or
// JPEG data: JPEG and PNG files as they are, any other picture converted to PNG; shown at its own size,
// narrowed to the text width), for word processors that do not update fields. `before` goes in front of
// the field on its line. Made in three parts, for a writer that makes the picture's hexadecimal as it
// writes it: the field's text before the hexadecimal, the bytes to write in hexadecimal, the text after
// it. Without a picture the field is all in `before`.
struct RtfPictureFieldParts {
    QByteArray before;
    QByteArray picture;
    QByteArray after;
};
RtfPictureFieldParts rtfPictureFieldParts(const QString& fileName, const QByteArray& picture,
                                          QByteArrayView before = {});
// A hyperlink field: an address (already a URL) and what is shown for it, `content` being RTF already,
// in its own character format.
QString rtfHyperlinkField(const QString& url, const QString& format, const QString& content);

// A line of report.rtf, ending in CR LF, appended in the file's bytes.
void appendRtfLine(QByteArray& out, QStringView line);

// The lines of report.rtf under construction, with the place where index lines go. Text lines are
// encoded as the file is made; picture lines are bytes already.
class RtfDocument {
public:
    RtfDocument() = default;
    RtfDocument(RtfDocument&&) = default;
    RtfDocument& operator=(RtfDocument&&) = default;
    // Waits for the lines still being made, whose work may refer to what made them.
    ~RtfDocument();

    void addLine(const QString& line) { m_lines.emplace_back(line); }
    void addLines(const QStringList& lines);
    // Lines in the file's bytes already, each with its CR LF (from appendRtfLine).
    void addEncodedLines(std::string lines) { m_lines.emplace_back(std::move(lines)); }
    // A picture's field still being made elsewhere (on a worker thread), on a line of its own; waited for
    // as the file is written.
    void addPendingPicture(std::future<RtfPictureFieldParts> picture) {
        m_lines.emplace_back(std::move(picture));
    }
    // Later index lines go before the current end, in the order they are added.
    void setIndexInsertionPoint() { m_indexInsertion = static_cast<qsizetype>(m_lines.size()); }
    // "\plain \f3\fs22 «name» \tab «page»\par" at the insertion point.
    void addIndexLine(const QString& name, int page);
    void insertAtIndex(const QString& line);
    // The opening of every part after the index: a page break and the title on a grey banner.
    void beginPart(const QString& title);
    // The lines of a part made on its own, after these.
    void append(RtfDocument&& part);

    // Writes the file: every line ending in CR LF. Throws Error when the file cannot be written.
    void writeTo(const QString& path);

private:
    // Text lines, lines in the file's bytes already, pictures.
    using Line = std::variant<QString, std::string, std::future<RtfPictureFieldParts>>;
    std::vector<Line> m_lines;
    qsizetype m_indexInsertion = -1;
};

} // namespace tavistra
