#pragma once

// Laying out a report as letter pages and writing them as a PDF: every part is rich text in its own
// QTextDocument starting on a new page, the parts laid out once on both cores, a header and footer drawn
// around each page.

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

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

// The pictures a report shows, read from their files only when their page is drawn: a large report
// shows hundreds, and holding them all decoded would take hundreds of megabytes.
class PdfPictures {
public:
    // Makes the picture file known under `name`, the <img src> of the rich text. Returns its size as
    // shown (turned as its orientation asks), or an invalid size when the file cannot be read as a picture.
    // With `longestSide` the picture is decoded, and so kept in the file, no longer than that on its
    // longer side: a thumbnail need not carry the whole photo.
    QSize add(const QString& name, const QString& path, int longestSide = 0);
    // The decoded picture; a picture shown more than once is decoded once.
    QImage load(const QString& name) const;

private:
    struct Entry {
        QString path;
        int uses = 0;
        QSize decodedSize; // as stored, before turning; invalid: the picture's own
    };
    QHash<QString, Entry> m_entries;
    mutable QHash<QString, QImage> m_keptImages; // decoded pictures still to be shown again
};

class PdfPages {
public:
    PdfPictures& pictures() { return m_pictures; }

    // Lays out `parts` (Qt's rich text, each starting a new page; page marks filled with the pages their
    // anchors land on) and writes the pages to `path` through a temporary file. Throws Error when it cannot.
    void write(const QString& path, const QStringList& parts, const PdfPageFrame& frame,
               const QString& title) const;

private:
    PdfPictures m_pictures;
};

} // namespace tavistra
