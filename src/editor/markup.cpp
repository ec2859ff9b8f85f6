/*
 * Draws marks over a photo and keeps them in a JSON file beside it. Shape points are fractions of
 * the picture's width and height, and become pixels only in paintMarks, so one list of shapes fits
 * a picture of any size. withMarks paints onto a copy, markUpJson writes a record, and readMarkUp
 * reads it back, dropping single shapes it cannot read. storedMarkUp adds the file handling: it
 * finds the record by the bitmap's name and returns it only if the original it names exists.
 */
#include "editor/markup.h"

#include "support/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace tavistra {

namespace {

struct ToolName {
    MarkTool tool;
    const char* name;
};
// Read in both directions: markUpJson looks up the name of a tool, readShape the tool of a name.
// markUpJson uses its result without checking for a miss, so every MarkTool needs an entry.
// Renaming an entry makes shapes stored under the old name unreadable.
constexpr ToolName kToolNames[] = {{MarkTool::Arrow, "arrow"},         {MarkTool::Circle, "circle"},
                                   {MarkTool::Rectangle, "rectangle"}, {MarkTool::Line, "line"},
                                   {MarkTool::Freehand, "freehand"},   {MarkTool::Text, "text"}};

// A thousandth of the picture's longer side: every width and size is a number of these, so the marks
// look the same on the bitmap and on the display copy.
qreal unitOf(QSizeF size) {
    // A picture of 2000 by 1500 has a unit of 2 pixels, a display copy of 500 by 375 one of 0.5.
    return std::max(size.width(), size.height()) / 1000.0;
}

qreal lineWidth(const MarkShape& shape, qreal unit) {
    static constexpr qreal widths[] = {3.0, 6.0, 10.0};
    // The clamped level minus one indexes the three widths, so the two limits must stay within 1
    // to 3. Level 2 is 12 pixels wide at a unit of 2 and 3 pixels at 0.5; the floor of one pixel
    // keeps thin marks visible on small copies.
    const int level = std::clamp(shape.width, kThinestMark, kThickestMark);
    return std::max(1.0, widths[level - 1] * unit);
}

QPainterPath arrowPath(QPointF from, QPointF to, qreal width) {
    QPainterPath path(from);
    path.lineTo(to);
    // The direction of the shaft. Each barb starts at the tip and goes back along it, turned 28
    // degrees to either side. For an arrow pointing right to (100, 100) with width 4, head is 20
    // and the barbs end near (82.3, 90.6) and (82.3, 109.4). If both ends coincide, atan2 gives 0
    // and the head points right.
    const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal head = 4.0 * width + 4.0;
    const auto barb = [&](qreal turn) {
        return to - QPointF(head * std::cos(angle + turn), head * std::sin(angle + turn));
    };
    path.moveTo(barb(qDegreesToRadians(28.0)));
    path.lineTo(to);
    path.lineTo(barb(qDegreesToRadians(-28.0)));
    return path;
}

QPainterPath shapePath(const MarkShape& shape, const QList<QPointF>& at, qreal width) {
    QPainterPath path;
    // constFirst and constLast below need at least one point.
    if (at.isEmpty())
        return path;
    const QPointF from = at.constFirst();
    const QPointF to = at.constLast();
    switch (shape.tool) {
    case MarkTool::Arrow:
        return arrowPath(from, to, width);
    case MarkTool::Circle:
        // Normalizing allows a drag in any direction: from (80, 60) to (20, 10) gives the box at
        // (20, 10), 60 wide and 50 high. The ellipse fills that box, so it is round only when the
        // box is square.
        path.addEllipse(QRectF(from, to).normalized());
        break;
    case MarkTool::Rectangle:
        path.addRect(QRectF(from, to).normalized());
        break;
    case MarkTool::Line:
    case MarkTool::Freehand:
        path.moveTo(from);
        for (qsizetype i = 1; i < at.size(); ++i)
            path.lineTo(at[i]);
        break;
    // Labels have no outline path here; paintMarks sends them to paintLabel before it gets this
    // far.
    case MarkTool::Text:
        break;
    }
    return path;
}

// A label's words filled in its colour inside an outline of the opposite lightness, so that yellow reads
// on a pale wall and black on a dark roof.
void paintLabel(QPainter& painter, const MarkShape& shape, QPointF at, qreal unit) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // 90 pixels at a unit of 2, and never below 8, so a label on a small copy keeps a usable size.
    font.setPixelSize(std::max(8, qRound(45.0 * unit)));
    QPainterPath path;
    // addText places the baseline, so the ascent is added to make the mark's point the top of the
    // text.
    path.addText(at + QPointF(0, QFontMetricsF(font).ascent()), font, shape.text);
    const QColor outline = shape.colour.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white);
    painter.setPen(
        QPen(outline, std::max(1.5, font.pixelSize() / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // The outline is stroked along the middle of the letters' edges, so half of it lies inside
    // them. Filling afterwards covers that half; the other order would thin the letters.
    painter.setPen(Qt::NoPen);
    painter.setBrush(shape.colour);
    painter.drawPath(path);
}

} // namespace

const QList<MarkColour>& markColours() {
    // Shapes carry the colour itself, and markUpJson writes that and not the name here, so
    // changing this list leaves stored marks as they are.
    static const QList<MarkColour> colours{{QColor(220, 20, 20), "Red"},
                                           {QColor(255, 220, 0), "Yellow"},
                                           {QColor(Qt::white), "White"},
                                           {QColor(Qt::black), "Black"},
                                           {QColor(30, 90, 230), "Blue"}};
    return colours;
}

void paintMarks(QPainter& painter, QSizeF size, const QList<MarkShape>& shapes) {
    const qreal unit = unitOf(size);
    // The caller's pen, brush and render hints come back with the restore at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are painted in list order, later ones over earlier ones. A point (0.25, 0.5) on a
    // picture of 2000 by 1000 becomes (500, 500).
    for (const MarkShape& shape : shapes) {
        QList<QPointF> at;
        for (const QPointF& point : shape.points)
            at << QPointF(point.x() * size.width(), point.y() * size.height());
        if (shape.tool == MarkTool::Text) {
            if (!at.isEmpty() && !shape.text.isEmpty())
                paintLabel(painter, shape, at.constFirst(), unit);
            continue;
        }
        painter.setPen(
            QPen(shape.colour, lineWidth(shape, unit), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Without this a brush left from the caller would fill circles, rectangles and freehand
        // loops.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shapePath(shape, at, lineWidth(shape, unit)));
    }
    painter.restore();
}

QImage withMarks(const QImage& picture, const QList<MarkShape>& shapes) {
    // Painting goes to this image, so the picture passed in stays unmarked. RGB32 has no alpha
    // channel, so transparency is not kept.
    QImage marked = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&marked);
    paintMarks(painter, marked.size(), shapes);
    return marked;
}

QString markUpFileName(const QString& bitmapName) {
    // Drops any folder and only the last suffix: "photo.1.bmp" gives "photo.1.markup.json".
    return QFileInfo(bitmapName).completeBaseName() + QStringLiteral(".markup.json");
}

QByteArray markUpJson(const MarkUpRecord& record) {
    QJsonArray shapes;
    for (const MarkShape& shape : record.shapes) {
        QJsonArray points;
        for (const QPointF& point : shape.points)
            points.append(QJsonArray{point.x(), point.y()});
        const auto named = std::find_if(std::begin(kToolNames), std::end(kToolNames),
                                        [&](const ToolName& tool) { return tool.tool == shape.tool; });
        // The colour is written as "#rrggbb", so the first palette red becomes "#dc1414".
        QJsonObject object{{QStringLiteral("tool"), QLatin1String(named->name)},
                           {QStringLiteral("colour"), shape.colour.name()},
                           {QStringLiteral("width"), shape.width},
                           {QStringLiteral("points"), points}};
        if (shape.tool == MarkTool::Text)
            object.insert(QStringLiteral("text"), shape.text);
        shapes.append(object);
    }
    return QJsonDocument(
               QJsonObject{{QStringLiteral("original"), record.original}, {QStringLiteral("shapes"), shapes}})
        .toJson(QJsonDocument::Indented);
}

namespace {

std::optional<MarkShape> readShape(const QJsonObject& object) {
    const QString tool = object.value(QStringLiteral("tool")).toString();
    const auto named = std::find_if(std::begin(kToolNames), std::end(kToolNames),
                                    [&](const ToolName& known) { return tool == QLatin1String(known.name); });
    const QColor colour(object.value(QStringLiteral("colour")).toString());
    if (named == std::end(kToolNames) || !colour.isValid())
        return std::nullopt;
    // A missing or non-numeric width becomes 2, and one out of range moves to the nearest limit.
    MarkShape shape{named->tool,
                    colour,
                    std::clamp(object.value(QStringLiteral("width")).toInt(2), kThinestMark, kThickestMark),
                    {},
                    object.value(QStringLiteral("text")).toString()};
    for (const QJsonValue& value : object.value(QStringLiteral("points")).toArray()) {
        const QJsonArray pair = value.toArray();
        // A value that is not an array reads as an empty one and fails the size test. One bad
        // point rejects the whole shape, since leaving it out would change the drawing.
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            return std::nullopt;
        // A mark is drawn only on the picture.
        shape.points << QPointF(std::clamp(pair[0].toDouble(), 0.0, 1.0),
                                std::clamp(pair[1].toDouble(), 0.0, 1.0));
    }
    if (shape.points.isEmpty())
        return std::nullopt;
    return shape;
}

} // namespace

std::optional<MarkUpRecord> readMarkUp(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    MarkUpRecord record{root.value(QStringLiteral("original")).toString(), {}};
    // Without the original's name the record is refused whole, however good its shapes are.
    if (record.original.isEmpty())
        return std::nullopt;
    // Unreadable shapes are skipped and the rest keep their order, which decides what is painted
    // on top. A missing list gives a record with no shapes.
    for (const QJsonValue& value : root.value(QStringLiteral("shapes")).toArray())
        if (const std::optional<MarkShape> shape = readShape(value.toObject()))
            record.shapes << *shape;
    return record;
}

std::optional<MarkUpRecord> storedMarkUp(const QString& imagesFolder, const QString& bitmapName) {
    // Far more than the marks a person draws on one photo; a larger file is not read.
    constexpr qint64 kMaxMarkUpBytes = 4 * 1024 * 1024;
    const QDir folder(imagesFolder);
    QFile marks;
    if (!openRegularFile(marks, folder.filePath(markUpFileName(bitmapName))))
        return std::nullopt;
    // Reads at most the limit; JSON cut off inside its object does not parse, so such a file gives
    // no record.
    std::optional<MarkUpRecord> record = readMarkUp(marks.read(kMaxMarkUpBytes));
    if (!record)
        return std::nullopt;
    // Must come before the check below, so that the name looked up in the images folder is the
    // same one the caller receives.
    record->original = bareFileName(record->original);
    if (record->original.isEmpty() || !QFileInfo::exists(folder.filePath(record->original)))
        return std::nullopt;
    return record;
}

} // namespace tavistra
