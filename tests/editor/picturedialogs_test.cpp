// The photo, sketch and mark-up windows: their controls reach the logic, Save writes, Cancel writes
// nothing to the narrative.
#include "editor/sectioneditor.h"
#include "editor/ui/markupdialog.h"
#include "editor/ui/photodialog.h"
#include "editor/ui/sketchdialog.h"
#include "editor/ui/sketchsurface.h"
#include "fakes.h"
#include "store/reportdocuments.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvedit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// The one narrative has empty photo and caption attributes but no sketch attribute at all, so a
// test can tell an attribute left alone from one that a window has written.
const char* const kSection = R"(<?xml version="1.0" encoding="UTF-8"?>
<Section name="Roofing">
	<Limitations name="Limitations">
		<Component name="Access"><Narrative name="Steep" chk="yes" photo="" caption="">Steep roof</Narrative></Component>
	</Limitations>
</Section>
)";

// Sends a press, moves and a release straight to the surface, in the surface's own coordinates.
// The detours are points passed on the way: with the line and rectangle tools they stretch a
// rubber band beyond the final shape, and a test can then look for traces of it.
void drag(QWidget* surface, QPoint from, const QList<QPoint>& detours, QPoint to) {
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    for (const QPoint point : detours)
        QTest::mouseMove(surface, point);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
}

class PictureDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        documents.section(1).loadFromData(QByteArray(kSection), report.filePath("roofing.xml"));
        editor.showSection(1);
        // The order matters: each list is filled from the row selected in the one before it, and
        // the windows write to the narrative selected last.
        for (SectionList list : {SectionList::Categories, SectionList::Components, SectionList::Narratives})
            editor.selectRow(list, 0);
        // One flat colour, so a different colour found later comes from a mark. JPEG is lossy and
        // may shift the colour slightly, which is why later checks compare with the imported file
        // and not with these numbers.
        QImage picture(1600, 1200, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its source photo.
        ASSERT_TRUE(picture.save(sources.filePath("IMG_0001.jpg")));
    }
    // Finds a control by object name at any depth below the parent, so the names used here must
    // match those the windows set. A miss is recorded with EXPECT because the ASSERT macros return
    // without a value and cannot stand in a function that returns a pointer.
    template <typename T> T* child(QWidget* parent, const char* name) {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Uses mouse events and not the slot behind the button, so the window's own connections are
    // tested too.
    void click(QWidget* parent, const char* button) {
        QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
    }
    // Reads the XML in memory through the narrative chosen in SetUp. It yields only a value, so a
    // test that cares whether the attribute exists asks hasAttribute instead.
    QString attribute(const char* name) const {
        return editor.selectedNarrative().attribute(QString::fromLatin1(name));
    }
    // SetUp does not create this folder, so finding it shows that a window has stored a picture.
    QString images() const { return report.filePath("Images"); }

    QTemporaryDir report;
    QTemporaryDir sources;
    ReportDocuments documents;
    // Counts how often the editor asks for a document to be written; zero after Cancel means that
    // no edit was made through it.
    int copies = 0;
    test::FakePrompter prompter;
    // Declared last because it is built from documents and prompter, and its callback uses copies:
    // members are constructed in declaration order and destroyed in reverse.
    SectionEditor editor{documents, [this](int) { ++copies; }, prompter};
};

TEST_F(PictureDialogs, SketchDialogDrawsLineAndRectangleAndSavesThemWithoutTheirBands) {
    TfrmSketch dialog(editor, prompter);
    dialog.prepare(report.path());
    EXPECT_EQ(dialog.windowTitle(), "Add Sketch");
    QWidget* surface = child<QWidget>(&dialog, "Image1");
    EXPECT_EQ(surface->size(), QSize(800, 600));

    click(&dialog, "btnLine");
    // The pointer goes out to (300, 200) and comes back before the release at (150, 40), so a band
    // that was not wiped would leave black far below the line.
    drag(surface, {20, 40}, {{300, 200}, {200, 120}}, {150, 40});
    click(&dialog, "btnRect");
    EXPECT_FALSE(child<QPushButton>(&dialog, "btnLine")->isChecked());
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnRect")->isChecked());
    drag(surface, {60, 80}, {{320, 240}}, {160, 180});
    child<TzvEdit>(&dialog, "edtCaption")->setText(" Roof plan ");
    click(&dialog, "btnSave");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(attribute("sketch"), "sketch-0.bmp");
    EXPECT_EQ(attribute("scap"), "Roof plan");
    // Read back from disk, so the checks below cover the stored file and not just the canvas in
    // memory.
    const QImage stored(QDir(images()).filePath("sketch-0.bmp"));
    ASSERT_EQ(stored.size(), QSize(800, 600));
    // The line runs along y = 40. The rectangle spans (60, 80) to (160, 180), so the other three
    // points lie on its left, bottom and right sides. Its centre (110, 130) is among the white
    // points below, because the shape is an outline and not filled.
    for (const QPoint p : {QPoint(80, 40), QPoint(60, 130), QPoint(110, 180), QPoint(160, 100)})
        EXPECT_EQ(stored.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    // Where the bands went and the shapes did not.
    for (const QPoint p :
         {QPoint(300, 200), QPoint(250, 160), QPoint(320, 240), QPoint(240, 160), QPoint(110, 130)})
        EXPECT_EQ(stored.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// The grid pulls a line's ends to its crossings (and is never stored); a label is written where the Text
// tool is pressed; Undo takes strokes back one by one.
TEST_F(PictureDialogs, SketchSnapsToTheGridWritesLabelsAndUndoes) {
    TfrmSketch dialog(editor, prompter);
    dialog.prepare(report.path());
    auto* surface = child<SketchSurface>(&dialog, "Image1");
    ASSERT_TRUE(child<QCheckBox>(&dialog, "chkGrid")->isChecked());
    EXPECT_FALSE(child<QPushButton>(&dialog, "btnUndo")->isEnabled());

    click(&dialog, "btnLine");
    // Neither end lies on a crossing. Without snapping the line would stop at x = 151, so black at
    // x = 158 can only come from an end moved to (160, 40).
    drag(surface, {23, 47}, {}, {151, 38});
    const QImage& drawn = dialog.session().canvas().image();
    EXPECT_EQ(drawn.pixelColor(158, 40), QColor(Qt::black)) << "the end snapped to (160, 40)";
    EXPECT_EQ(drawn.pixelColor(40, 60), QColor(Qt::white)) << "the grid is not in the sketch";
    // On screen the grid shows under the drawing, and a line drawn on a grid line stays black.
    const QImage shown = surface->grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 40), QColor(Qt::black));
    // This pixel is white in the canvas image checked above, so the grid is painted by the surface
    // when it shows itself.
    EXPECT_NE(shown.pixelColor(40, 60), QColor(Qt::white));

    click(&dialog, "btnText");
    // Supplies the label's text without an input window; it has to be set before the click that
    // asks for it.
    surface->setTextAsker([] { return QStringLiteral("Kitchen"); });
    QTest::mouseClick(surface, Qt::LeftButton, {}, {300, 300});
    // Counts the pixels that are not white. QRect's bottom and right are the last row and column
    // inside it, hence <=: a 70 by 20 area gives 1400 pixels. The canvas is fetched on each call,
    // so the count follows every undo.
    const auto inkIn = [&](QRect area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += dialog.session().canvas().image().pixelColor(x, y) != QColor(Qt::white);
        return ink;
    };
    // A low threshold instead of an exact count, since the shape of the letters depends on the
    // font of the machine.
    EXPECT_GT(inkIn({300, 300, 70, 20}), 40);
    ASSERT_TRUE(child<QPushButton>(&dialog, "btnUndo")->isEnabled());
    click(&dialog, "btnUndo");
    EXPECT_EQ(inkIn({300, 300, 70, 20}), 0);
    click(&dialog, "btnUndo");
    EXPECT_EQ(dialog.session().canvas().image().pixelColor(158, 40), QColor(Qt::white));
    EXPECT_FALSE(child<QPushButton>(&dialog, "btnUndo")->isEnabled());
}

TEST_F(PictureDialogs, ClearReleasesTheToolsAndCancelWritesNothing) {
    TfrmSketch dialog(editor, prompter);
    dialog.prepare(report.path());
    click(&dialog, "btnFreehand");
    drag(child<QWidget>(&dialog, "Image1"), {20, 20}, {{30, 30}}, {40, 40});
    click(&dialog, "btnClear");
    EXPECT_FALSE(child<QPushButton>(&dialog, "btnFreehand")->isChecked());
    EXPECT_FALSE(dialog.session().canvas().hasPicture());
    drag(child<QWidget>(&dialog, "Image1"), {20, 20}, {}, {40, 40}); // no tool: nothing
    EXPECT_FALSE(dialog.session().canvas().hasPicture());

    // Draws again after Clear, so that Cancel has a picture to throw away.
    click(&dialog, "btnLine");
    drag(child<QWidget>(&dialog, "Image1"), {20, 20}, {}, {40, 40});
    click(&dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.selectedNarrative().hasAttribute(QStringLiteral("sketch")));
    EXPECT_FALSE(QDir(images()).exists());
    EXPECT_EQ(copies, 0);
}

TEST_F(PictureDialogs, PhotoDialogAddsMarksUpAndSaves) {
    TfrmPhoto dialog(editor, prompter);
    dialog.setChooser([this] { return sources.filePath("IMG_0001.jpg"); });
    dialog.prepare(report.path());
    auto* image = child<TzvImage>(&dialog, "Image1");
    EXPECT_TRUE(image->picture().isNull());
    EXPECT_FALSE(child<QPushButton>(&dialog, "btnMarkUp")->isEnabled());

    click(&dialog, "btnAddPhoto");
    // The 4:3 shape of the 1600 by 1200 photo is kept: 346 * 3 / 4 = 259.5, rounded to 260.
    EXPECT_EQ(image->picture().size(), QSize(346, 260));
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnMarkUp")->isEnabled());

    // The mark-up window: a yellow rectangle around the left half, a white label, Undo and Redo of the
    // label, then Save.
    QTimer::singleShot(0, &dialog, [&] {
        TfrmMarkUp& markUp = dialog.markUpDialog();
        EXPECT_FALSE(child<QPushButton>(&markUp, "btnSave")->isEnabled());
        QWidget* surface = markUp.surface();
        // The surface's size is not fixed here, so all positions below are fractions of it. The
        // rectangle runs from 10% to 50% across and from 10% to 90% down; the label starts at 60%
        // across, clear of it.
        const QSize shown = surface->size();
        click(&markUp, "btnRectangle");
        click(&markUp, "btnYellow");
        drag(surface, {shown.width() / 10, shown.height() / 10}, {{shown.width() / 3, shown.height() / 3}},
             {shown.width() / 2, shown.height() * 9 / 10});
        click(&markUp, "btnText");
        click(&markUp, "btnWhite");
        markUp.setTextAsker([] { return QStringLiteral("Loose"); });
        QTest::mouseClick(surface, Qt::LeftButton, {}, {shown.width() * 6 / 10, shown.height() / 2});
        ASSERT_EQ(markUp.editor().shapes().size(), 2);
        EXPECT_EQ(markUp.editor().shapes().last().text, "Loose");
        click(&markUp, "btnUndo");
        EXPECT_EQ(markUp.editor().shapes().size(), 1);
        click(&markUp, "btnRedo");
        EXPECT_EQ(markUp.editor().shapes().size(), 2);
        click(&markUp, "btnSave");
    });
    // The steps queued above run in the event loop of the mark-up window while this click is still
    // being handled. They must be queued first, and the Save at their end lets the click return.
    click(&dialog, "btnMarkUp");
    const QImage imported(QDir(images()).filePath("IMG_0001.bmp"));
    const QColor yellow = markColours().at(1).colour;
    // x = 34 is about 10% of 346 and y = 130 is half of 260, which is the middle of the
    // rectangle's left side.
    EXPECT_EQ(image->picture().pixelColor(34, 130), yellow); // the rectangle's left side
    EXPECT_NE(imported.pixelColor(34, 130), yellow);
    // The point is 87% across and 23% down, right of the rectangle and above the label. The same
    // coordinates serve both images, whatever their scale, because the photo is one flat colour.
    EXPECT_EQ(image->picture().pixel(300, 60), imported.pixel(300, 60)); // away from the marks

    child<TzvEdit>(&dialog, "edtCaption")->setText("Cracked tile ");
    click(&dialog, "btnSave");
    // The marked picture gets a name of its own, so the imported IMG_0001.bmp stays free of marks.
    EXPECT_EQ(attribute("photo"), "IMG_0001-1.bmp");
    EXPECT_EQ(attribute("caption"), "Cracked tile");
    EXPECT_TRUE(QFile::exists(QDir(images()).filePath("IMG_0001-1.markup.json")));
}

// The list of the finding's photos: Add Another, a caption edited in place, Up and Remove each write the
// narrative at once, and the panel shows whichever photo is first.
TEST_F(PictureDialogs, PhotoListAddsCaptionsMovesAndRemovesTheFindingsPhotos) {
    TfrmPhoto dialog(editor, prompter);
    dialog.setChooser([this] { return sources.filePath("IMG_0001.jpg"); });
    dialog.prepare(report.path());
    auto* list = child<QTableWidget>(&dialog, "lstPhotos");
    // The narrative does have a photo attribute, but an empty one counts as no photo.
    EXPECT_EQ(list->rowCount(), 0);
    click(&dialog, "btnAddAnother");
    // The same source again: the second import takes the suffix -1 and does not replace the first
    // file.
    click(&dialog, "btnAddAnother");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(attribute("photo"), "IMG_0001.bmp");
    EXPECT_EQ(attribute("photo2"), "IMG_0001-1.bmp");
    EXPECT_EQ(child<TzvImage>(&dialog, "Image1")->picture().size(), QSize(346, 260));

    // Column 1 holds the caption. Row 1 is the second photo, stored under photo2 and caption2, and
    // the spaces around the text are trimmed.
    list->item(1, 1)->setText(" Valley ");
    EXPECT_EQ(attribute("caption2"), "Valley");
    list->setCurrentCell(1, 0);
    // The caption has to travel with its photo, and the selection with the row, so that a further
    // click would act on the same photo.
    click(&dialog, "btnPhotoUp");
    EXPECT_EQ(attribute("photo"), "IMG_0001-1.bmp");
    EXPECT_EQ(attribute("caption"), "Valley");
    EXPECT_EQ(child<TzvEdit>(&dialog, "edtCaption")->text(), "Valley");
    EXPECT_EQ(list->currentRow(), 0);

    click(&dialog, "btnRemoveListed");
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(attribute("photo"), "IMG_0001.bmp");
    EXPECT_EQ(attribute("photo2"), "");
    // One undo step brings back the whole removal: the removed photo returns to first place and
    // the other moves back to photo2.
    editor.undoStack().undo();
    EXPECT_EQ(attribute("photo"), "IMG_0001-1.bmp");
    EXPECT_EQ(attribute("photo2"), "IMG_0001.bmp");
}

TEST_F(PictureDialogs, CancelledPhotoDialogWritesNothingButKeepsTheImportedFile) {
    TfrmPhoto dialog(editor, prompter);
    dialog.setChooser([this] { return sources.filePath("IMG_0001.jpg"); });
    dialog.prepare(report.path());
    click(&dialog, "btnAddPhoto");
    child<TzvEdit>(&dialog, "edtCaption")->setText("Not this one");
    click(&dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(attribute("photo"), "");
    EXPECT_EQ(attribute("caption"), "");
    EXPECT_EQ(copies, 0);
    // The import happens when the photo is added and not at Save, so Cancel leaves the file behind
    // without a narrative that names it.
    EXPECT_TRUE(QFile::exists(QDir(images()).filePath("IMG_0001.bmp")));

    // The next use starts empty, whatever the last one showed.
    dialog.prepare(report.path());
    EXPECT_TRUE(child<TzvImage>(&dialog, "Image1")->picture().isNull());
    EXPECT_EQ(child<TzvEdit>(&dialog, "edtCaption")->text(), "");
}

} // namespace
} // namespace tavistra
