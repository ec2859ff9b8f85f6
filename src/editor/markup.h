#pragma once

// The marks an inspector draws on a photo: arrows, circles, rectangles, lines, free lines and text
// labels in a few colours that read on any roof. The marks are kept apart from the picture, as shapes in
// fractions of its width and height, so that they are drawn alike on the small bitmap and on the display
// copy, and can be changed or taken off later. A marked photo is stored as a photo of its own (bitmap and
// display copy with the marks drawn, which every reader shows) with the shapes beside it in
// "«stem».markup.json", which also names the untouched photo they were drawn on.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

class QPainter;

namespace tavistra {

enum class MarkTool { Arrow, Circle, Rectangle, Line, Freehand, Text };

struct MarkShape {
    MarkTool tool = MarkTool::Arrow;
    QColor colour;
    int width = 2;         // 1 thin, 2 medium, 3 thick: in proportion to the picture
    QList<QPointF> points; // fractions of the picture's width and height; a label's is where it starts
    QString text;          // a label's words
    bool operator==(const MarkShape&) const = default;
};

// Red, yellow, white, black, blue, with their names for the buttons.
struct MarkColour {
    QColor colour;
    const char* name;
};
const QList<MarkColour>& markColours();
inline constexpr int kThinestMark = 1;
inline constexpr int kThickestMark = 3;

// Draws the shapes on a picture of that size, the painter's origin at its top left corner.
void paintMarks(QPainter& painter, QSizeF size, const QList<MarkShape>& shapes);
// A copy of the picture with the shapes drawn on it.
QImage withMarks(const QImage& picture, const QList<MarkShape>& shapes);

// What is stored beside a marked photo.
struct MarkUpRecord {
    QString original; // the untouched photo's bitmap name
    QList<MarkShape> shapes;
};
QString markUpFileName(const QString& bitmapName);
QByteArray markUpJson(const MarkUpRecord& record);
// The record of a marked photo's file; nullopt when it is not one that can be read (then the photo is
// treated as one without marks). Shapes of a kind not known, or with points that are not numbers, are
// passed over.
std::optional<MarkUpRecord> readMarkUp(const QByteArray& json);
// The record stored beside a photo of the Images folder, its untouched photo's name made bare; nullopt
// when the photo has none that can be read or its untouched photo is gone.
std::optional<MarkUpRecord> storedMarkUp(const QString& imagesFolder, const QString& bitmapName);

} // namespace tavistra
