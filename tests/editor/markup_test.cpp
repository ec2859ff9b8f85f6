#include "editor/markup.h"
#include "editor/markupeditor.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

int pixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// A label reads on a background of its own colour: its outline is of the opposite lightness.
TEST(MarkUp, LabelsReadOnABackgroundOfTheirOwnColour) {
    for (const MarkColour& colour : markColours()) {
        QImage background(1000, 750, QImage::Format_RGB32);
        background.fill(colour.colour);
        const QImage marked =
            withMarks(background, {{MarkTool::Text, colour.colour, 2, {{0.1, 0.4}}, QStringLiteral("Leak")}});
        const QColor outline = colour.colour.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white);
        EXPECT_GT(pixelsOf(marked, outline), 500) << colour.name;
    }
}

// Stored marks from elsewhere: shapes of an unknown kind or with points that are no numbers are passed
// over, points off the picture are brought onto it, and a file without its untouched photo is not read.
TEST(MarkUp, ReadsWhatItCanOfStoredMarks) {
    const QByteArray json = R"({"original": "IMG_1.bmp", "shapes": [
        {"tool": "arrow", "colour": "#ffdc00", "width": 9, "points": [[-0.5, 0.2], [0.5, 7]]},
        {"tool": "spiral", "colour": "#ffffff", "points": [[0.1, 0.1]]},
        {"tool": "line", "colour": "#000000", "points": [["a", 0.1], [0.2, 0.2]]},
        {"tool": "text", "colour": "not a colour", "points": [[0.1, 0.1]], "text": "x"}]})";
    const std::optional<MarkUpRecord> record = readMarkUp(json);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->original, "IMG_1.bmp");
    ASSERT_EQ(record->shapes.size(), 1);
    EXPECT_EQ(record->shapes[0].points, (QList<QPointF>{{0.0, 0.2}, {0.5, 1.0}}));
    EXPECT_EQ(record->shapes[0].width, kThickestMark);
    EXPECT_EQ(readMarkUp(markUpJson(*record))->shapes, record->shapes);
    EXPECT_FALSE(readMarkUp(R"({"shapes": []})"));
    EXPECT_FALSE(readMarkUp("not json"));
}

TEST(MarkUp, EditorUndoesAndRedoesEachChangeAndIgnoresAClickWithoutAMove) {
    MarkUpEditor editor;
    editor.load({});
    editor.chooseTool(MarkTool::Freehand);
    editor.press({0.1, 0.1});
    editor.release({0.1, 0.1});
    EXPECT_TRUE(editor.shapes().isEmpty());
    EXPECT_FALSE(editor.canUndo());

    editor.press({0.1, 0.1});
    editor.move({0.2, 0.3});
    EXPECT_EQ(editor.shown().size(), 1) << "the stroke shows while it is drawn";
    editor.release({0.3, 0.3});
    ASSERT_EQ(editor.shapes().size(), 1);
    EXPECT_EQ(editor.shapes()[0].points.size(), 3);
    editor.addLabel({0.5, 0.5}, QStringLiteral("  "));
    editor.addLabel({0.5, 0.5}, QStringLiteral(" Rot "));
    ASSERT_EQ(editor.shapes().size(), 2);
    EXPECT_EQ(editor.shapes()[1].text, "Rot");
    editor.clear();
    EXPECT_TRUE(editor.shapes().isEmpty());
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.shapes().size(), 1);
    editor.redo();
    EXPECT_EQ(editor.shapes().size(), 2);
    EXPECT_TRUE(editor.changed());
}

} // namespace
} // namespace tavistra
