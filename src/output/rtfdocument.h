#pragma once

// The building blocks of report.rtf. Texts are passed as stored and escaped here.

#include <QString>
#include <QStringList>
#include <future>
#include <utility>
#include <vector>

namespace tavistra {

// The control words of a narrative's style bits; they need no closing, every line starts with \plain.
QString rtfStyleCodes(int style);

// A text as RTF with its line breaks as `marker` ("\par " or "\par\tab ").
QString rtfBlock(const QString& text, const QString& marker);

// A picture's file as an RTF picture (\pict with PNG or JPEG data): JPEG and PNG files as they are, any
// other picture converted to PNG; shown at its own size, narrowed to the text width. Empty when the
// file is not a readable picture.
QString rtfPicture(const QString& path);
// A picture of the output folder's images/ linked by an INCLUDEPICTURE field. With `picture` (from
// rtfPicture) the field's result carries the picture too, for word processors that do not update fields.
QString rtfPictureField(const QString& fileName, const QString& picture = {});
// A hyperlink field: an address (already a URL) and what is shown for it, `content` being RTF already,
// in its own character format.
QString rtfHyperlinkField(const QString& url, const QString& format, const QString& content);

// The lines of report.rtf under construction, with the place where index lines go.
class RtfDocument {
public:
    void addLine(const QString& line) { m_lines.append(line); }
    void addLines(const QStringList& lines) { m_lines.append(lines); }
    // A line made on another thread (a picture read and written out in hexadecimal) while the text goes
    // on; it takes its place when the pending lines are resolved. Before the index it is waited for.
    void addPendingLine(std::future<QString> line);
    void resolvePendingLines();
    // Later index lines go before the current end, in the order they are added.
    void setIndexInsertionPoint() { m_indexInsertion = m_lines.size(); }
    // "\plain \f3\fs22 «name» \tab «page»\par" at the insertion point.
    void addIndexLine(const QString& name, int page);
    void insertAtIndex(const QString& line);
    // The opening of every part after the index: a page break and the title on a grey banner.
    void beginPart(const QString& title);

    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    qsizetype m_indexInsertion = -1;
    // Pending lines by their distance from the index insertion point, which index lines do not change.
    std::vector<std::pair<qsizetype, std::future<QString>>> m_pending;
};

} // namespace tavistra
