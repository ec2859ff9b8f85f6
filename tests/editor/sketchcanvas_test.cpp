/*
 * Tests a sketch canvas by driving it with pointer calls and comparing its image pixel by pixel. A
 * canvas is prepared with reset or load, then given a tool, and then takes press, move and release
 * in that order; the drag helper does so and checks the band on the way. Results are held against
 * a blank surface, a photo or an image saved earlier, so that stray pixels count as well as the
 * points a test names.
 */
#include "editor/sketchcanvas.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// The baseline for the sketch tests. Its size has to match the one they pass to reset, because
// differences reads the same coordinates from both pictures.
QImage blankSurface() {
    SketchCanvas canvas;
    canvas.reset({342, 256});
    return canvas.image();
}

// Pixels where two pictures differ.
QList<QPoint> differences(const QImage& a, const QImage& b) {
    // The loops run over the size of a, so b must be at least as large. An empty list means that
    // the two agree throughout.
    QList<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                points << QPoint(x, y);
    return points;
}

// Drags with the tool through the detours before it lets go at `to`; checks that the band shows
// while dragging.
void drag(SketchCanvas& canvas, SketchTool tool, QPoint from, const QList<QPoint>& detours, QPoint to) {
    // The picture is copied before the press, so each detour is compared with the state without
    // this stroke. With no detours the band goes unchecked.
    canvas.chooseTool(tool);
    const QImage before = canvas.image();
    canvas.press(from);
    for (const QPoint point : detours) {
        canvas.move(point);
        EXPECT_FALSE(differences(canvas.image(), before).isEmpty()) << "the band shows while dragging";
    }
    canvas.move(to);
    canvas.release(to);
}

TEST(SketchCanvas, ResetGivesAWhiteSurfaceWithABlackBorder) {
    const QImage surface = blankSurface();
    // In a surface of 342 by 256 the last column is 341 and the last row 255. White at (1, 1) and
    // (340, 254) shows that the border is one pixel wide there.
    EXPECT_EQ(surface.size(), QSize(342, 256));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(341, 0), QPoint(0, 255), QPoint(341, 255), QPoint(170, 0)})
        EXPECT_EQ(surface.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
    EXPECT_EQ(surface.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(surface.pixelColor(340, 254), QColor(Qt::white));
}

// Whatever the band passed over while dragging, only the finished shape remains: exactly the pixels
// of the shape drawn once, in black.
TEST(SketchCanvas, DraggedShapesLeaveNoTraceOfTheirBand) {
    // The line runs along y = 30, so white at (70, 31) shows a stroke that does not spread
    // downwards. The rectangle spans x 40 to 140 and y 40 to 100; its centre (90, 70) must stay
    // white, as the shape is not filled.
    const struct {
        SketchTool tool;
        QPoint from, to;
        QList<QPoint> shapePixels; // black afterwards
        QList<QPoint> untouched;   // white afterwards: the band went there, the shape does not
    } cases[] = {
        {SketchTool::Line,
         {20, 30},
         {120, 30},
         {{20, 30}, {70, 30}, {120, 30}},
         {{70, 31}, {200, 200}, {150, 90}}},
        {SketchTool::Rectangle,
         {40, 40},
         {140, 100},
         {{40, 40}, {40, 100}, {140, 100}, {140, 40}, {90, 40}, {40, 70}},
         {{90, 70}, {300, 220}, {200, 150}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        SketchCanvas canvas;
        canvas.reset({342, 256});
        // Each detour lies further right than the shape's end, at x 300, 200 and 150 against 120
        // or 140, so the band has to shrink again before the release.
        drag(canvas, c.tool, c.from, {{300, 220}, {200, 150}, {150, 90}}, c.to);
        const QImage result = canvas.image();
        for (const QPoint p : c.shapePixels)
            EXPECT_EQ(result.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
        for (const QPoint p : c.untouched)
            EXPECT_EQ(result.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
        // Nothing but black and white on the sketch: an inverted band over the border would not be.
        for (const QPoint p : differences(result, blankSurface()))
            ASSERT_EQ(result.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
        EXPECT_FALSE(canvas.isDragging());
        EXPECT_TRUE(canvas.hasPicture());
    }
}

TEST(SketchCanvas, FreehandJoinsThePointsAFastPointerReports) {
    SketchCanvas canvas;
    canvas.reset({342, 256});
    canvas.chooseTool(SketchTool::Freehand);
    // The reports are 40 and 50 pixels apart, so the row is complete only if the canvas draws a
    // segment between neighbouring reports and not just a dot at each.
    canvas.press({10, 60});
    canvas.move({50, 60});
    canvas.move({100, 60});
    canvas.release({100, 60});
    for (int x = 10; x <= 100; ++x)
        EXPECT_EQ(canvas.image().pixelColor(x, 60), QColor(Qt::black)) << "x " << x;
    for (const QPoint& point : differences(canvas.image(), blankSurface()))
        EXPECT_EQ(point.y(), 60) << "nothing off the stroke";
}

TEST(SketchCanvas, NoToolDrawsNothingAndHasNoPicture) {
    SketchCanvas canvas;
    canvas.reset({342, 256});
    // No tool is chosen beforehand, so the canvas is still in its initial state and has to take
    // the pointer calls without a change.
    canvas.press({10, 10});
    canvas.move({100, 100});
    canvas.release({100, 100});
    EXPECT_EQ(canvas.image(), blankSurface());
    EXPECT_FALSE(canvas.hasPicture());
}

// Mark-up on a photo: red shapes, the band inverts photo pixels and gives every one of them back.
class MarkUpCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        // Red stays below 150 here, so no photo pixel can equal the pen's 255, 0, 0 and a red
        // pixel in a result must have been drawn. The fixed seed gives the same photo on each run.
        photo = QImage(346, 260, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) // no red in the photo itself
                photo.setPixel(x, y, qRgb(int(random.bounded(150u)), int(random.bounded(256u)), 90));
        canvas.load(photo);
    }
    QImage photo;
    // The 2 is the undo depth: the undo test draws three strokes and can take back two.
    SketchCanvas canvas{SketchPen{QColor(Qt::red), 3}, 2};
};

TEST_F(MarkUpCanvas, EveryChangedPixelIsRedAndTheShapeIsThere) {
    // For the circle the two points are corners of its bounding box, so (150, 60) is the middle of
    // its upper edge. The arrow is checked at the point where the drag ends.
    const struct {
        SketchTool tool;
        QPoint from, to, onShape;
    } cases[] = {
        {SketchTool::Circle, {100, 60}, {200, 160}, {150, 60}},
        {SketchTool::Arrow, {30, 200}, {180, 120}, {180, 120}},
        {SketchTool::Line, {10, 10}, {300, 10}, {150, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        // Loading again removes the shape of the case before, which would otherwise turn up among
        // the changed pixels.
        canvas.load(photo);
        drag(canvas, c.tool, c.from, {{330, 250}, {5, 250}, {170, 5}}, c.to);
        const QList<QPoint> changed = differences(canvas.image(), photo);
        ASSERT_FALSE(changed.isEmpty());
        // Asking for pure red rules out inverted remains of the band and also edge pixels blended
        // with the photo.
        for (const QPoint p : changed)
            ASSERT_EQ(canvas.image().pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
        EXPECT_EQ(canvas.image().pixelColor(c.onShape), QColor(Qt::red));
    }
    // The inside of the circle is not filled.
    canvas.load(photo);
    drag(canvas, SketchTool::Circle, {100, 60}, {}, {200, 160});
    EXPECT_EQ(canvas.image().pixel(150, 110), photo.pixel(150, 110));
}

TEST_F(MarkUpCanvas, UndoTakesBackStrokesUpToItsDepth) {
    EXPECT_FALSE(canvas.canUndo());
    // states[0] is the loaded photo and states[n] the picture after n strokes. With a depth of
    // two, undo gets from states[3] back to states[1], and states[0] is out of reach.
    QList<QImage> states{canvas.image()};
    for (int i = 0; i < 3; ++i) {
        drag(canvas, SketchTool::Line, {10, 20 + 30 * i}, {}, {200, 20 + 30 * i});
        states << canvas.image();
    }
    canvas.undo();
    EXPECT_EQ(canvas.image(), states[2]);
    canvas.undo();
    EXPECT_EQ(canvas.image(), states[1]);
    EXPECT_FALSE(canvas.canUndo()); // two strokes kept
    // An undo with nothing left to take back must leave the picture as it is.
    canvas.undo();
    EXPECT_EQ(canvas.image(), states[1]);
}

TEST_F(MarkUpCanvas, ChoosingAnotherToolWhileDraggingTakesTheBandAway) {
    canvas.chooseTool(SketchTool::Rectangle);
    canvas.press({20, 20});
    canvas.move({200, 200});
    // No release comes first, so the change of tool itself has to end the drag and restore the
    // pixels under the band.
    canvas.chooseTool(SketchTool::Arrow);
    // Images of different formats compare as unequal even when they look the same, hence the
    // conversion to the canvas's format.
    EXPECT_EQ(canvas.image(), photo.convertToFormat(canvas.image().format()));
    EXPECT_FALSE(canvas.isDragging());
}

} // namespace
} // namespace tavistra
