#pragma once

// Laying out a report as letter pages and writing them as a PDF: rich text in a QTextDocument, every
// part on a new page, a header and footer drawn around each page.

#include <QHash>
#include <QImage>
#include <QString>

namespace tavistra {

struct PdfPageFrame {
    QString coverFooter; // the footer of page 1, which has no header
    QString header;      // the line on top of every later page
    QString footer;      // the footer of every later page, above its page number
};

// Text placed in the rich text: & < > " escaped, and the page marks' characters dropped.
QString pdfText(const QString& text);
// Where the number of the page that an anchor (<a name="ANCHOR">) lands on goes.
QString pageMark(const QString& anchor);

class PdfPages {
public:
    // A picture the text shows as <img src="name">.
    void addImage(const QString& name, const QImage& image) { m_images.insert(name, image); }

    // Lays out `html` (Qt's rich text, parts starting a page with page-break-before), fills in the page
    // marks and writes the pages to `path` through a temporary file. Throws Error when it cannot.
    void write(const QString& path, const QString& html, const PdfPageFrame& frame,
               const QString& title) const;

private:
    QHash<QString, QImage> m_images;
};

} // namespace tavistra
