#pragma once

// The building blocks of the HTML report's pages. Texts are passed as stored and escaped here.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavistra {

struct StyleTags {
    QString open;
    QString close;
};
// The tags of a narrative's style bits (1 bold, 2 italic, 4 underline); none for other values.
StyleTags htmlStyleTags(int style);

// A text as HTML with its line breaks as `marker`.
QString htmlBlock(const QString& text, const QString& marker);

// The head of every framed page, up to the inner table that takes the page's rows.
QStringList htmlFrameHead(const QString& title, const QString& addressLine);
// The foot's closing lines from the footer row on, which the report index page shares.
QStringList htmlFrameClosing(const QString& footer);

// The feet of a run's pages in the report's character set, encoded once: one page's foot differs from
// another's only in the numbers of its Next and Back pages.
class HtmlFrameFootBytes {
public:
    explicit HtmlFrameFootBytes(const QString& footer);
    // The foot of framed page `page`: Next (except on the last page), Back, "Return to index", footer.
    QByteArray foot(int page, bool lastPage) const;

private:
    QByteArray m_start;
    QByteArray m_nextBefore; // up to the Next page's file name
    QByteArray m_nextAfter;
    QByteArray m_backBefore; // up to the Back page's file name
    QByteArray m_backAfter;  // to the end of the foot
};

// A label and its value; a value that is blank after conversion keeps its label beside an empty cell.
QString htmlValueRow(const QString& label, const QString& value, int style, int labelWidth);
// A bold heading across both columns; nothing for a blank text.
QStringList htmlHeadingRow(const QString& text);
inline const QString kHtmlSpacerRow = QStringLiteral("<tr><td>&nbsp;</td><td>&nbsp;</td></tr>");
inline const QString kHtmlSpacerRowOneColumn = QStringLiteral("<tr><td>&nbsp;</td></tr>");

// Entries of the report index page: a page with its number, an attached document with its link.
QStringList htmlIndexEntry(const QString& name, int page);
QStringList htmlAttachmentEntry(const QString& title, const QString& linkUrl);
// What follows the entries on the report index page: the reading guide and the page's own foot.
QStringList htmlIndexCompletion(const QString& footer);

// "index-3.html"
QString htmlPageFile(int page);

} // namespace tavistra
