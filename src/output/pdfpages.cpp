#include "output/pdfpages.h"

#include "support/error.h"
#include "support/fileops.h"
#include "support/picture.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QThread>
#include <algorithm>
#include <future>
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

// Draws the pictures of the rich text from the report's pictures, decoding each only as its page is
// drawn and at the size the <img> tag gives; Qt's own image handling would decode every picture already
// to lay the text out and keep them all.
class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    PictureHandler(const PdfPictures& pictures, QObject* parent) : QObject(parent), m_pictures(pictures) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QTextImageFormat image = format.toImageFormat();
        return {image.width(), image.height()};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const QImage image = m_pictures.load(format.toImageFormat().name());
        if (!image.isNull())
            painter->drawImage(rect, image);
    }

private:
    const PdfPictures& m_pictures;
};

// Text is measured for a 96-dpi device, the resolution the pages are drawn at.
QPaintDevice* layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kResolution / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

std::unique_ptr<QTextDocument> layOut(const QString& html, const PdfPictures& pictures) {
    auto document = std::make_unique<QTextDocument>();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    layout->setPaintDevice(layoutDevice());
    layout->registerHandler(QTextFormat::ImageObject, new PictureHandler(pictures, layout));
    document->setDocumentMargin(0);
    document->setDefaultFont(reportFont(11));
    document->setPageSize(kContentSize);
    document->setHtml(html);
    return document;
}

// The page (from 0, within its part) of every anchor named in a part.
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
            const int page = static_cast<int>(middle / kContentSize.height());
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

QSize PdfPictures::add(const QString& name, const QString& path, int longestSide) {
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!pictureOverBudget(reader, {}, &file).isEmpty())
        return {}; // left out, as a file that is no picture
    const QSize stored = reader.size();
    QSize size = stored;
    if (!size.isValid()) // a format that tells its size only by decoding
        size = reader.read().size();
    else if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    if (size.isValid()) {
        Entry& entry = m_entries[name];
        entry.path = path;
        ++entry.uses;
        // Scaled as stored: the reader turns the picture after decoding it.
        if (longestSide > 0 && stored.isValid() && std::max(stored.width(), stored.height()) > longestSide)
            entry.decodedSize = stored.scaled(longestSide, longestSide, Qt::KeepAspectRatio);
    }
    return size;
}

QImage PdfPictures::load(const QString& name) const {
    const auto entry = m_entries.constFind(name);
    if (entry == m_entries.cend())
        return {};
    if (const auto kept = m_keptImages.constFind(name); kept != m_keptImages.cend())
        return *kept;
    QFile file;
    if (!openRegularFile(file, entry->path))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (entry->decodedSize.isValid())
        reader.setScaledSize(entry->decodedSize);
    const QImage image = reader.read();
    if (entry->uses > 1)
        m_keptImages.insert(name, image);
    return image;
}

namespace {

struct LaidOutPart {
    std::unique_ptr<QTextDocument> document;
    int pageCount = 0;
    QHash<QString, int> anchorPages;
    bool numbersPages = false; // holds page marks, laid out again once the pages are known
};

LaidOutPart layOutPart(const QString& html, const PdfPictures& pictures,
                       const QHash<QString, int>& pages = {}) {
    LaidOutPart part;
    part.numbersPages = html.contains(kMarkOpen);
    part.document = layOut(part.numbersPages ? fillPageMarks(html, pages) : html, pictures);
    part.pageCount = part.document->pageCount();
    part.anchorPages = anchorPages(*part.document);
    return part;
}

// Every part laid out, the second half of them on a second thread. A document belongs to the thread
// that laid it out: its lines keep referring to that thread's fonts, which go with the thread, and its
// timers can only be stopped there. So the second thread waits until the pages are drawn and then
// deletes its documents itself.
class PartLayouts {
public:
    PartLayouts(const QStringList& parts, const PdfPictures& pictures)
        : m_parts(static_cast<size_t>(parts.size())), m_half(firstForWorker(parts)) {
        std::promise<void> secondHalfDone;
        m_worker.reset(QThread::create([&, released = m_released.get_future()] {
            try {
                layOut(parts, m_half, parts.size(), pictures);
                secondHalfDone.set_value();
            } catch (...) {
                secondHalfDone.set_exception(std::current_exception());
            }
            released.wait();
            for (size_t i = static_cast<size_t>(m_half); i < m_parts.size(); ++i)
                m_parts[i].document.reset();
        }));
        m_worker->start();
        try {
            layOut(parts, 0, m_half, pictures);
            secondHalfDone.get_future().get();
        } catch (...) {
            release();
            throw;
        }
    }
    ~PartLayouts() { release(); }
    PartLayouts(const PartLayouts&) = delete;
    PartLayouts& operator=(const PartLayouts&) = delete;

    std::vector<LaidOutPart>& parts() { return m_parts; }
    // Deletes a part's document once its pages are written, when this thread laid it out.
    void drawn(size_t part) {
        if (part < static_cast<size_t>(m_half))
            m_parts[part].document.reset();
    }

private:
    // The second half, less any part with page marks: those are laid out again on this thread.
    static qsizetype firstForWorker(const QStringList& parts) {
        for (qsizetype i = parts.size() - 1; i >= parts.size() / 2; --i) {
            if (parts[i].contains(kMarkOpen))
                return i + 1;
        }
        return parts.size() / 2;
    }
    void layOut(const QStringList& parts, qsizetype from, qsizetype to, const PdfPictures& pictures) {
        for (qsizetype i = from; i < to; ++i)
            m_parts[static_cast<size_t>(i)] = layOutPart(parts[i], pictures);
    }
    void release() {
        if (!m_worker)
            return;
        m_released.set_value();
        m_worker->wait();
        m_worker.reset();
    }

    std::vector<LaidOutPart> m_parts;
    const qsizetype m_half;
    std::promise<void> m_released;
    std::unique_ptr<QThread> m_worker;
};

// The page (from 1) each anchor lands on, with the parts in order.
QHash<QString, int> reportPages(const std::vector<LaidOutPart>& parts) {
    QHash<QString, int> pages;
    int firstPage = 1;
    for (const LaidOutPart& part : parts) {
        for (auto it = part.anchorPages.begin(); it != part.anchorPages.end(); ++it)
            pages.insert(it.key(), firstPage + it.value());
        firstPage += part.pageCount;
    }
    return pages;
}

// Fills in the page marks. A part with marks (the index) was laid out with placeholders as wide as any
// real number; should the real numbers take fewer pages, the pages after it move and are counted again.
void numberPages(std::vector<LaidOutPart>& parts, const QStringList& html, const PdfPictures& pictures) {
    for (int round = 0; round < 3; ++round) {
        const QHash<QString, int> pages = reportPages(parts);
        bool moved = false;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i].numbersPages)
                continue;
            LaidOutPart numbered = layOutPart(html[static_cast<qsizetype>(i)], pictures, pages);
            moved = moved || numbered.pageCount != parts[i].pageCount;
            parts[i] = std::move(numbered);
        }
        if (!moved)
            return;
    }
}

void drawPart(QPdfWriter& writer, QPainter& painter, QTextDocument& document, const PdfPageFrame& frame,
              int& page) {
    const int pageCount = document.pageCount();
    for (int inPart = 0; inPart < pageCount; ++inPart, ++page) {
        if (page > 1)
            writer.newPage();
        painter.save();
        painter.translate(kSideMargin, kTopMargin - inPart * kContentSize.height());
        // A pixel inside the page: a line that only touches its edge belongs to the neighbour page and
        // must not be drawn (clipped away, yet still text in the file) on this one too.
        const QRectF area(0, inPart * kContentSize.height(), kContentSize.width(), kContentSize.height());
        document.drawContents(&painter, area.adjusted(0, 1, 0, -1));
        painter.restore();
        drawFrame(painter, frame, page);
    }
}

} // namespace

void PdfPages::write(const QString& path, const QStringList& parts, const PdfPageFrame& frame,
                     const QString& title) const {
    PartLayouts layouts(parts, m_pictures);
    std::vector<LaidOutPart>& laidOut = layouts.parts();
    numberPages(laidOut, parts, m_pictures);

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
        QPainter painter(&writer);
        int page = 1;
        for (size_t part = 0; part < laidOut.size(); ++part) {
            drawPart(writer, painter, *laidOut[part].document, frame, page);
            layouts.drawn(part);
        }
        if (!painter.end())
            throw failed();
    }
    if (!file.commit())
        throw failed();
}

} // namespace tavistra

#include "pdfpages.moc"
