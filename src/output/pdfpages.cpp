#include "output/pdfpages.h"

#include "support/error.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

namespace tavistra {

namespace {

// Page units are pixels at 96 dpi on letter paper.
constexpr int kResolution = 96;
constexpr qreal kPageWidth = 8.5 * kResolution;
constexpr qreal kPageHeight = 11 * kResolution;
constexpr qreal kSideMargin = kResolution / 2.0;
constexpr qreal kTopMargin = kResolution * 0.75;
constexpr qreal kBottomMargin = kResolution * 0.9;
const QSizeF kContentSize(kPageWidth - 2 * kSideMargin, kPageHeight - kTopMargin - kBottomMargin);

const QChar kMarkOpen(0xE000);
const QChar kMarkClose(0xE001);

QFont reportFont(qreal pointSize) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(pointSize);
    // Without ligatures: "fi" stays two letters for searching and copying the text out of the file.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

std::unique_ptr<QTextDocument> layOut(const QString& html, const QHash<QString, QImage>& images,
                                      QPaintDevice* device) {
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(device);
    document->setDocumentMargin(0);
    document->setDefaultFont(reportFont(11));
    for (auto it = images.begin(); it != images.end(); ++it)
        document->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    document->setPageSize(kContentSize);
    document->setHtml(html);
    return document;
}

// The page (from 1) of every named anchor.
QHash<QString, int> anchorPages(const QTextDocument& document) {
    QHash<QString, int> pages;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QStringList names = it.fragment().charFormat().anchorNames();
            if (names.isEmpty())
                continue;
            // By the middle of the (one-line) title: its top may lie a hair above the page it starts.
            const qreal middle = layout->blockBoundingRect(block).center().y();
            const int page = static_cast<int>(middle / kContentSize.height()) + 1;
            for (const QString& name : names)
                pages.insert(name, page);
        }
    }
    return pages;
}

QString fillPageMarks(const QString& html, const QHash<QString, int>& pages) {
    static const QRegularExpression mark(QStringLiteral("\\x{E000}([^\\x{E001}]*)\\x{E001}"));
    QString result;
    qsizetype from = 0;
    for (auto it = mark.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(html).mid(from, match.capturedStart() - from);
        result += pages.isEmpty() ? QStringLiteral("000") : QString::number(pages.value(match.captured(1)));
        from = match.capturedEnd();
    }
    result += QStringView(html).mid(from);
    return result;
}

void drawFrame(QPainter& painter, const PdfPageFrame& frame, int page) {
    painter.save();
    painter.setFont(reportFont(7.5));
    painter.setPen(QPen(Qt::black, 1));
    const qreal left = kSideMargin;
    const qreal width = kContentSize.width();
    const qreal footerTop = kPageHeight - kBottomMargin + 12;
    if (page > 1) {
        const QRectF header(left, kTopMargin - 34, width, 20);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignBottom, frame.header);
        painter.drawLine(QPointF(left, kTopMargin - 12), QPointF(left + width, kTopMargin - 12));
    }
    painter.drawLine(QPointF(left, footerTop), QPointF(left + width, footerTop));
    const QString footer = page == 1 ? frame.coverFooter : frame.footer;
    QRectF used;
    painter.drawText(QRectF(left, footerTop + 4, width, kBottomMargin - 20),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, footer, &used);
    if (page > 1)
        painter.drawText(QRectF(left, used.bottom() + 2, width, 16), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(page));
    painter.restore();
}

} // namespace

QString pdfText(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    escaped.remove(kMarkOpen);
    escaped.remove(kMarkClose);
    return escaped;
}

QString pageMark(const QString& anchor) {
    return kMarkOpen + anchor + kMarkClose;
}

void PdfPages::write(const QString& path, const QString& html, const PdfPageFrame& frame,
                     const QString& title) const {
    QSaveFile file(path);
    const auto failed = [&] {
        return Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tavistra"));

        // Laid out twice: the second time with the page numbers the first one found.
        const auto draft = layOut(fillPageMarks(html, {}), m_images, &writer);
        const auto document = layOut(fillPageMarks(html, anchorPages(*draft)), m_images, &writer);

        QPainter painter(&writer);
        const int pageCount = document->pageCount();
        for (int page = 1; page <= pageCount; ++page) {
            if (page > 1)
                writer.newPage();
            painter.save();
            painter.translate(kSideMargin, kTopMargin - (page - 1) * kContentSize.height());
            // A pixel inside the page: a line that only touches its edge belongs to the neighbour page and
            // must not be drawn (clipped away, yet still text in the file) on this one too.
            const QRectF area(0, (page - 1) * kContentSize.height(), kContentSize.width(),
                              kContentSize.height());
            document->drawContents(&painter, area.adjusted(0, 1, 0, -1));
            painter.restore();
            drawFrame(painter, frame, page);
        }
        if (!painter.end())
            throw failed();
    }
    if (!file.commit())
        throw failed();
}

} // namespace tavistra
