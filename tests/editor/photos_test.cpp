#include "editor/photoimport.h"
#include "editor/photosession.h"
#include "editor/sectioneditor.h"
#include "editor/sketchsession.h"
#include "editor/traysession.h"
#include "exifjpeg.h"
#include "fakes.h"
#include "store/narrativephotos.h"
#include "store/reportdocuments.h"
#include "support/error.h"
#include "support/picture.h"
#include "testpaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// A picture whose top rows are red and the rest blue.
QImage redTopped(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height() / 4; ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

bool reddish(const QColor& colour) {
    return colour.red() > 180 && colour.blue() < 80;
}

class PictureFiles : public ::testing::Test {
protected:
    QString picture(const QString& name, const QImage& image, const char* format, quint8 orientation = 0) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(QImageWriter(&buffer, format).write(image)) << format;
        const QByteArray bytes =
            orientation ? test::withOrientation(buffer.data(), orientation) : buffer.data();
        const QString path = sources.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString images() const { return report.filePath("Images"); }

    QTemporaryDir sources;
    QTemporaryDir report;
    test::FakePrompter prompter;
};

// ---- import ----------------------------------------------------------------------------------------------

// Every photo keeps its bitmap 260 high and a display copy: a JPEG no longer than 1,600 pixels, a
// smaller picture at its own size.
TEST_F(PictureFiles, ImportStoresA260HighBitmapAndADisplayCopyOfEveryReadableFormat) {
    QDir().mkpath(images());
    const struct {
        const char* name;
        const char* format;
        QSize size;
        QSize stored;
        QSize display;
    } cases[] = {
        {"camera.jpg", "jpeg", {1600, 1200}, {346, 260}, {1600, 1200}},
        {"portrait.png", "png", {1000, 1500}, {173, 260}, {1000, 1500}},
        {"scan.bmp", "bmp", {600, 260}, {600, 260}, {600, 260}},
        {"plan.gif", "gif", {300, 100}, {780, 260}, {300, 100}},
        {"site.tif", "tiff", {520, 390}, {346, 260}, {520, 390}},
        {"phone.webp", "webp", {1600, 1200}, {346, 260}, {1600, 1200}},
        {"dslr.jpg", "jpeg", {4000, 3000}, {346, 260}, {1600, 1200}},
        {"tall.png", "png", {1200, 2400}, {130, 260}, {800, 1600}},
    };
    for (const auto& c : cases) {
        if (!QImageReader::supportedImageFormats().contains(c.format)) {
            ADD_FAILURE() << c.format << " cannot be read: qt6-image-formats-plugins is missing";
            continue;
        }
        // Qt reads GIF but does not write it: that one is a file kept for the test.
        const QString source = QImageWriter::supportedImageFormats().contains(c.format)
                                   ? picture(c.name, redTopped(c.size), c.format)
                                   : test::fixturesDir() + "/pictures/" + c.name;
        const QString stored = importPhoto(prompter, source, images());
        EXPECT_EQ(stored, QFileInfo(c.name).completeBaseName() + ".bmp");
        QImageReader reader(QDir(images()).filePath(stored));
        EXPECT_EQ(reader.format(), "bmp") << c.name;
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), c.stored) << c.name;
        EXPECT_TRUE(reddish(image.pixelColor(image.width() / 2, 5))) << c.name;

        QImageReader displayReader(QDir(images()).filePath(displayCopyName(stored)));
        EXPECT_EQ(displayReader.format(), "jpeg") << c.name;
        const QImage display = displayReader.read();
        EXPECT_EQ(display.size(), c.display) << c.name;
        EXPECT_TRUE(reddish(display.pixelColor(display.width() / 2, 5))) << c.name;
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// A phone stores a portrait photo lying on its side with a tag to turn it; the import stands it up.
TEST_F(PictureFiles, PhonePhotosAreTurnedUpright) {
    QDir().mkpath(images());
    // Orientation 6: the stored pixels are turned 90° anticlockwise; the red top lies on the left.
    QImage lying = redTopped({1200, 1600}).transformed(QTransform().rotate(-90));
    ASSERT_EQ(lying.size(), QSize(1600, 1200));
    const QString name = importPhoto(prompter, picture("IMG_2041.jpg", lying, "jpeg", 6), images());
    const QImage stored(QDir(images()).filePath(name));
    EXPECT_EQ(stored.size(), QSize(195, 260));
    EXPECT_TRUE(reddish(stored.pixelColor(97, 5)));
    EXPECT_FALSE(reddish(stored.pixelColor(97, 250)));
    // The display copy is stored upright and carries no tag that a viewer would turn it by again.
    QImageReader display(QDir(images()).filePath("IMG_2041.jpg"));
    display.setAutoTransform(true);
    EXPECT_EQ(display.transformation(), QImageIOHandler::TransformationNone);
    const QImage upright = display.read();
    EXPECT_EQ(upright.size(), QSize(1200, 1600));
    EXPECT_TRUE(reddish(upright.pixelColor(600, 10)));
    EXPECT_FALSE(reddish(upright.pixelColor(600, 1590)));
}

// A camera's picture is decoded at the size it is stored at: a limit far below the full picture's
// memory does not stop the import.
TEST_F(PictureFiles, LargePicturesAreNeverDecodedWhole) {
    QDir().mkpath(images());
    const QString large = picture("large.jpg", redTopped({6000, 4000}), "jpeg");
    const int limit = QImageReader::allocationLimit();
    // Megabytes; the whole picture needs 96, decoded at half its size for the display copy 23.
    QImageReader::setAllocationLimit(32);
    const QImage whole(large);
    const QString stored = importPhoto(prompter, large, images());
    QImageReader::setAllocationLimit(limit);
    EXPECT_TRUE(whole.isNull()) << "the limit holds for a whole decode";
    EXPECT_EQ(QImage(QDir(images()).filePath(stored)).size(), QSize(390, 260));
    EXPECT_EQ(QImage(QDir(images()).filePath("large.jpg")).size(), QSize(1600, 1066));
}

TEST_F(PictureFiles, FreeNamesCountOnFromTheTakenOnes) {
    QDir().mkpath(images());
    // A display copy alone takes its stem's name too: a new bitmap there would seem to own it.
    for (const char* name : {"IMG_0001.bmp", "IMG_0001-1.bmp", "IMG_0001-3.bmp", "IMG_0002.jpg",
                             "sketch-0.bmp", "sketch-1.jpg", "sketch-3.bmp"})
        QFile(QDir(images()).filePath(name)).open(QIODevice::WriteOnly);
    EXPECT_EQ(freeBitmapName(images(), "IMG_0001"), "IMG_0001-2.bmp");
    EXPECT_EQ(freeBitmapName(images(), "IMG_0002"), "IMG_0002-1.bmp");
    EXPECT_EQ(freeBitmapName(images(), "IMG_0003"), "IMG_0003.bmp");
    EXPECT_EQ(freeSketchName(images()), "sketch-2.bmp");
    EXPECT_EQ(freeSketchName(report.filePath("nothing here")), "sketch-0.bmp");
}

TEST(PictureFilter, OffersTheReadableFormatsInBothCases) {
    const QString filter = pictureFileFilter();
    EXPECT_TRUE(filter.startsWith("Pictures (*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.bmp *.BMP *.gif *.GIF"));
    EXPECT_TRUE(filter.endsWith(";;All files (*)"));
}

TEST(MasterTemplates, RefusePhotosAndSketchesWithTheirOwnMessage) {
    test::FakePrompter prompter;
    EXPECT_FALSE(refusedInMasterTemplates(prompter, false, PictureKind::Photo));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(refusedInMasterTemplates(prompter, true, PictureKind::Photo));
    EXPECT_TRUE(refusedInMasterTemplates(prompter, true, PictureKind::Sketch));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].caption, "Add Photo");
    EXPECT_EQ(prompter.shown[0].text, "Cannot add photos to Master Templates.");
    EXPECT_EQ(prompter.shown[1].caption, "Add Sketch");
    EXPECT_EQ(prompter.shown[1].text, "Cannot add sketch to Master Templates.");
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Information);
}

// ---- the dialogs' logic on a narrative ------------------------------------------------------------------

const char* const kSection = R"(<?xml version="1.0" encoding="UTF-8"?>
<Section name="Roofing" reportno="R1">
	<Observations name="Observations">
		<Component name="Flashing">
			<Narrative name="Loose" chk="yes" photo="" caption="">Loose</Narrative>
			<Narrative name="Stored" chk="yes" photo="../../../etc/IMG_0100.bmp" caption=" Old " sketch="sketch-5.bmp" scap="Plan">Stored</Narrative>
		</Component>
	</Observations>
</Section>
)";

class NarrativePictures : public PictureFiles {
protected:
    void SetUp() override {
        documents.section(1).loadFromData(QByteArray(kSection), report.filePath("roofing.xml"));
        editor.showSection(1);
        select(0);
    }
    void select(int narrative) {
        editor.selectRow(SectionList::Categories, 0);
        editor.selectRow(SectionList::Components, 0);
        editor.selectRow(SectionList::Narratives, narrative);
    }
    QString attribute(int narrative, const char* name) const {
        return editor.rows(SectionList::Narratives)[narrative].element.attribute(QString::fromLatin1(name));
    }
    void stroke(SketchTool tool, QPoint from, QPoint to) {
        sketch.canvas().chooseTool(tool);
        sketch.canvas().press(from);
        sketch.canvas().move(to);
        sketch.canvas().release(to);
    }
    // The temporary copy as written.
    QString copied(int narrative, const char* name) const {
        XmlDocument copy;
        copy.load(report.filePath("roofing.~xml"));
        return elementAt(copy, {0, 0, narrative}).attribute(QString::fromLatin1(name));
    }

    ReportDocuments documents;
    SectionEditor editor{
        documents,
        [this](int document) { documents.document(document).save(report.filePath("roofing.~xml")); },
        prompter};
    PhotoSession photo{editor, prompter};
    SketchSession sketch{editor, prompter};
};

TEST_F(NarrativePictures, TwoPicturesOfOneNameEachKeepTheirOwnPhoto) {
    const QString first = picture("a/IMG_0001.jpg", redTopped({1600, 1200}), "jpeg");
    const QString second = picture("b/IMG_0001.jpg", redTopped({1000, 1500}), "jpeg");
    photo.begin(report.path());
    ASSERT_TRUE(photo.add(first));
    photo.save("  Loose flashing at the chimney ");
    EXPECT_EQ(attribute(0, "photo"), "IMG_0001.bmp");
    EXPECT_EQ(attribute(0, "caption"), "Loose flashing at the chimney");
    EXPECT_EQ(copied(0, "photo"), "IMG_0001.bmp"); // secured at once

    select(1);
    photo.begin(report.path());
    ASSERT_TRUE(photo.add(second));
    photo.save(photo.caption());
    EXPECT_EQ(attribute(1, "photo"), "IMG_0001-1.bmp");
    EXPECT_EQ(QImage(QDir(images()).filePath("IMG_0001-1.bmp")).size(), QSize(173, 260));
    EXPECT_EQ(attribute(0, "photo"), "IMG_0001.bmp");
}

TEST_F(NarrativePictures, UnreadablePictureKeepsThePreviousPhoto) {
    photo.begin(report.path());
    ASSERT_TRUE(photo.add(picture("IMG_0001.jpg", redTopped({400, 300}), "jpeg")));
    const QString damaged = sources.filePath("IMG_0002.jpg");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF not a picture");
    file.close();
    EXPECT_FALSE(photo.add(damaged));
    EXPECT_EQ(photo.fileName(), "IMG_0001.bmp");
    EXPECT_FALSE(photo.picture().isNull());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text,
              "Error while trying to open " + damaged + ". The picture in it is damaged.")
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(QDir(images()).entryList(QDir::Files), QStringList({"IMG_0001.bmp", "IMG_0001.jpg"}));
}

// The same file imported for two narratives makes two photos, each with its own bitmap and display copy:
// removing one photo leaves the other's files as they are.
TEST_F(NarrativePictures, TheSameFileImportedTwiceMakesTwoPhotos) {
    const QString source = picture("IMG_0007.jpg", redTopped({2000, 1500}), "jpeg");
    photo.begin(report.path());
    ASSERT_TRUE(photo.add(source));
    photo.save("");
    select(1);
    photo.begin(report.path(), false);
    ASSERT_TRUE(photo.add(source));
    photo.save("");
    EXPECT_EQ(attribute(0, "photo"), "IMG_0007.bmp");
    EXPECT_EQ(attribute(1, "photo"), "IMG_0007-1.bmp");
    const QStringList files = {"IMG_0007-1.bmp", "IMG_0007-1.jpg", "IMG_0007.bmp", "IMG_0007.jpg"};
    EXPECT_EQ(QDir(images()).entryList(QDir::Files, QDir::Name), files);

    // Removing takes the photo out of the narrative; its files stay, for Undo to bring it back.
    select(0);
    photo.begin(report.path(), false);
    photo.remove();
    EXPECT_EQ(attribute(0, "photo"), "");
    EXPECT_EQ(attribute(1, "photo"), "IMG_0007-1.bmp");
    EXPECT_EQ(QDir(images()).entryList(QDir::Files, QDir::Name), files);
    EXPECT_EQ(QImage(QDir(images()).filePath("IMG_0007-1.jpg")).size(), QSize(1600, 1200));
}

// Further photos follow the first: each addition, move, caption and removal is written at once as one
// change of the narrative, which Undo takes back whole.
TEST_F(NarrativePictures, FurtherPhotosAreAddedMovedCaptionedAndRemovedEachAsOneChange) {
    const auto listed = [this] {
        QStringList result;
        for (const NarrativePhoto& stored :
             narrativePhotos(Narrative{editor.rows(SectionList::Narratives)[0].element}))
            result << stored.file + "|" + stored.caption;
        return result;
    };
    const QString source = picture("IMG_0001.jpg", redTopped({400, 300}), "jpeg");
    photo.begin(report.path(), false);
    ASSERT_TRUE(photo.add(source));
    photo.save("First");
    ASSERT_TRUE(photo.addAnother(source, " Second "));
    ASSERT_TRUE(photo.addAnother(source, "Third"));
    EXPECT_EQ(listed(), QStringList({"IMG_0001.bmp|First", "IMG_0001-1.bmp|Second", "IMG_0001-2.bmp|Third"}));

    photo.movePhoto(2, -1);
    photo.movePhoto(0, -1); // already first: nothing happens
    photo.setPhotoCaption(0, " Chimney ");
    EXPECT_EQ(listed(),
              QStringList({"IMG_0001.bmp|Chimney", "IMG_0001-2.bmp|Third", "IMG_0001-1.bmp|Second"}));
    EXPECT_EQ(copied(0, "photo3"), "IMG_0001-1.bmp"); // secured at once

    // Removing the first moves the others up and empties the place left over; the files stay.
    const int changes = editor.undoStack().count();
    photo.removePhoto(0);
    EXPECT_EQ(listed(), QStringList({"IMG_0001-2.bmp|Third", "IMG_0001-1.bmp|Second"}));
    EXPECT_EQ(attribute(0, "photo3"), "");
    EXPECT_EQ(photo.fileName(), "IMG_0001-2.bmp");
    EXPECT_EQ(photo.caption(), "Third");
    EXPECT_EQ(QDir(images()).entryList({"*.bmp"}, QDir::Files).size(), 3);
    EXPECT_EQ(editor.undoStack().count(), changes + 1);
    editor.undoStack().undo();
    EXPECT_EQ(listed(),
              QStringList({"IMG_0001.bmp|Chimney", "IMG_0001-2.bmp|Third", "IMG_0001-1.bmp|Second"}));

    // Nine at most.
    photo.begin(report.path(), false);
    for (int place = 4; place <= kMaxNarrativePhotos; ++place)
        ASSERT_TRUE(photo.addAnother(source, {})) << place;
    EXPECT_FALSE(photo.canAddAnother());
    EXPECT_FALSE(photo.addAnother(source, {}));
    EXPECT_EQ(listed().size(), kMaxNarrativePhotos);
}

TEST_F(NarrativePictures, ImagesFolderThatCannotBeMadeStopsTheImport) {
    QFile blocker(images());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
    blocker.close();
    photo.begin(report.path());
    try {
        photo.add(picture("IMG_0001.jpg", redTopped({400, 300}), "jpeg"));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Could not create image directory: " + images());
    }
    EXPECT_EQ(photo.fileName(), "");
}

// A stored photo that cannot be shown is reported; the narrative keeps it unless it is removed, and a
// name from the document is only ever looked up inside the Images folder.
TEST_F(NarrativePictures, MissingStoredPhotoIsReportedAndKept) {
    select(1);
    photo.begin(report.path());
    EXPECT_TRUE(photo.picture().isNull());
    EXPECT_EQ(photo.fileName(), "IMG_0100.bmp");
    EXPECT_EQ(photo.caption(), " Old ");
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(prompter.shown[0].text,
              "Error while trying to open " + QDir(images()).filePath("IMG_0100.bmp") + ".");
    photo.save(photo.caption());
    EXPECT_EQ(attribute(1, "photo"), "IMG_0100.bmp");
    EXPECT_EQ(attribute(1, "caption"), "Old");

    photo.remove();
    EXPECT_EQ(attribute(1, "photo"), "");
    EXPECT_EQ(attribute(1, "caption"), "");
    EXPECT_EQ(copied(1, "photo"), ""); // written at once, whatever the dialog does next
}

// The marks make a photo of their own, drawn alike on the bitmap and the display copy; the untouched
// photo stays, the marks can be changed later in place, and Remove mark-up gives the untouched one back.
TEST_F(NarrativePictures, MarkUpIsAPhotoOfItsOwnThatCanBeChangedAndRemoved) {
    photo.begin(report.path());
    ASSERT_TRUE(photo.add(picture("IMG_0001.jpg", redTopped({1600, 1200}), "jpeg")));
    QFile original(QDir(images()).filePath("IMG_0001.bmp"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    EXPECT_EQ(photo.markUpSource().picture.size(), QSize(1600, 1200)) << "marks are drawn on the sharp copy";

    const QColor yellow = markColours().at(1).colour;
    const MarkShape line{MarkTool::Line, yellow, 3, {{0.1, 0.75}, {0.9, 0.75}}, {}};
    photo.storeMarkUp({line});
    photo.save("");
    EXPECT_EQ(attribute(0, "photo"), "IMG_0001-1.bmp");
    const QImage bitmap(QDir(images()).filePath("IMG_0001-1.bmp"));
    const QImage display(QDir(images()).filePath("IMG_0001-1.jpg"));
    ASSERT_EQ(bitmap.size(), QSize(346, 260));
    ASSERT_EQ(display.size(), QSize(1600, 1200));
    EXPECT_EQ(bitmap.pixelColor(173, 195), yellow);
    EXPECT_LT(std::abs(display.pixelColor(800, 900).hue() - yellow.hue()), 6) << "JPEG keeps the hue";
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
    original.close();

    // Later: the marks come back to be changed, and the change is stored in place of the marked copy.
    PhotoSession later(editor, prompter);
    later.begin(report.path());
    ASSERT_TRUE(later.hasMarkUp());
    EXPECT_EQ(later.markUpSource().shapes, QList<MarkShape>{line});
    const MarkShape label{MarkTool::Text, Qt::white, 2, {{0.2, 0.2}}, "Cracked"};
    later.storeMarkUp({line, label});
    EXPECT_EQ(later.fileName(), "IMG_0001-1.bmp");
    EXPECT_EQ(later.markUpSource().shapes, (QList<MarkShape>{line, label}));

    later.removeMarkUp();
    later.save("");
    EXPECT_EQ(attribute(0, "photo"), "IMG_0001.bmp");
    EXPECT_FALSE(later.hasMarkUp());

    // Marks that cannot be read leave a photo without marks, never a failure.
    QFile damaged(QDir(images()).filePath("IMG_0001-1.markup.json"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write("{\"original\": 7") > 0);
    damaged.close();
    PhotoSession again(editor, prompter);
    editor.setNarrativeAttributes({{"photo", "IMG_0001-1.bmp"}}, "Photo");
    again.begin(report.path());
    EXPECT_FALSE(again.hasMarkUp());
}

// A later photo of the list is marked up at once, and taking its marks off names the untouched one again.
TEST_F(NarrativePictures, ALaterPhotoIsMarkedUpInItsPlace) {
    photo.begin(report.path());
    ASSERT_TRUE(photo.add(picture("first.png", redTopped({64, 48}), "png")));
    photo.save("");
    ASSERT_TRUE(photo.addAnother(picture("IMG_0002.jpg", redTopped({800, 600}), "jpeg"), "Valley"));
    const MarkShape circle{MarkTool::Circle, Qt::white, 2, {{0.2, 0.2}, {0.6, 0.6}}, {}};
    photo.storeMarkUpOf(1, {circle});
    EXPECT_EQ(attribute(0, "photo2"), "IMG_0002-1.bmp");
    EXPECT_EQ(attribute(0, "caption2"), "Valley");
    EXPECT_EQ(photo.markUpSourceOf(1).shapes, QList<MarkShape>{circle});
    EXPECT_EQ(photo.markUpSourceOf(1).picture.size(), QSize(800, 600)) << "drawn on the untouched copy";
    photo.storeMarkUpOf(1, {});
    EXPECT_EQ(attribute(0, "photo2"), "IMG_0002.bmp");
    EXPECT_EQ(attribute(0, "photo"), "first.bmp");
}

// The tray shows what no narrative names: placing a photo takes it out, with the tray's caption, after
// the narrative's photos; Undo brings it back; a tray file that cannot be read is reported and kept.
TEST_F(NarrativePictures, TrayPhotosArePlacedAndComeBackOnUndo) {
    TraySession tray(editor, documents, prompter);
    tray.open(report.path());
    const TrayImportResult imported = tray.import({picture("IMG_0001.jpg", redTopped({1600, 1200}), "jpeg"),
                                                   picture("IMG_0002.jpg", redTopped({800, 600}), "jpeg")},
                                                  {});
    ASSERT_EQ(imported.stored, (QStringList{"IMG_0001.bmp", "IMG_0002.bmp"}));
    tray.setCaption("IMG_0002.bmp", " Valley ");
    ASSERT_TRUE(tray.place("IMG_0001.bmp"));
    // Marked up, the photo the narrative names is the marked copy: the untouched one stays out of the tray.
    photo.begin(report.path());
    photo.storeMarkUp({{MarkTool::Circle, Qt::blue, 1, {{0.2, 0.2}, {0.4, 0.4}}, {}}});
    photo.save("First");
    EXPECT_EQ(attribute(0, "photo"), "IMG_0001-1.bmp");

    ASSERT_TRUE(tray.place("IMG_0002.bmp"));
    EXPECT_EQ(attribute(0, "photo2"), "IMG_0002.bmp");
    EXPECT_EQ(attribute(0, "caption2"), "Valley");
    EXPECT_TRUE(tray.waiting().isEmpty());
    editor.undoStack().undo();
    EXPECT_EQ(tray.waiting(), (QList<TrayPhoto>{{"IMG_0002.bmp", "Valley"}}));

    editor.selectRow(SectionList::Categories, 0);
    editor.deselectRow(SectionList::Narratives, 0);
    const qsizetype told = prompter.shown.size();
    EXPECT_FALSE(tray.place("IMG_0001.bmp"));
    EXPECT_EQ(prompter.shown.size(), told + 1);

    QFile damaged(PhotoTray::filePath(report.path()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write("<PhotoTray><Photo") > 0);
    damaged.close();
    tray.open(report.path());
    EXPECT_FALSE(tray.isOpen());
    EXPECT_TRUE(prompter.shown.last().text.contains("tray.xml")) << prompter.shown.last().text.toStdString();
    EXPECT_EQ(tray.import({picture("IMG_0003.jpg", redTopped({80, 60}), "jpeg")}, {}).stored, QStringList());
    damaged.open(QIODevice::ReadOnly);
    EXPECT_EQ(damaged.readAll(), "<PhotoTray><Photo");
}

TEST_F(NarrativePictures, SketchesAreNumberedFromZeroAndNothingDrawnStoresNothing) {
    // Nothing drawn on a narrative without a sketch.
    sketch.begin(report.path());
    sketch.save("Ignored");
    EXPECT_EQ(attribute(0, "sketch"), "");
    EXPECT_EQ(attribute(0, "scap"), "");

    sketch.begin(report.path());
    stroke(SketchTool::Line, {10, 10}, {100, 10});
    sketch.save(" Roof plan ");
    EXPECT_EQ(attribute(0, "sketch"), "sketch-0.bmp");
    EXPECT_EQ(attribute(0, "scap"), "Roof plan");
    const QImage stored(QDir(images()).filePath("sketch-0.bmp"));
    EXPECT_EQ(stored.size(), QSize(800, 600));
    EXPECT_EQ(stored.pixelColor(50, 10), QColor(Qt::black));

    // Opened again: stored again under its own name. Cleared and drawn anew: a new name.
    sketch.begin(report.path());
    EXPECT_EQ(sketch.canvas().image().pixelColor(50, 10), QColor(Qt::black));
    EXPECT_EQ(sketch.caption(), "Roof plan");
    sketch.save(sketch.caption());
    EXPECT_EQ(attribute(0, "sketch"), "sketch-0.bmp");
    sketch.clear();
    stroke(SketchTool::Freehand, {5, 5}, {5, 5});
    sketch.save("");
    EXPECT_EQ(attribute(0, "sketch"), "sketch-1.bmp");
    EXPECT_TRUE(QFile::exists(QDir(images()).filePath("sketch-0.bmp")));
}

// A stored sketch that cannot be shown is reported and never overwritten: kept when nothing is drawn,
// a drawing goes under a new name.
TEST_F(NarrativePictures, UnreadableStoredSketchIsNeverOverwritten) {
    QDir().mkpath(images());
    QFile damaged(QDir(images()).filePath("sketch-5.bmp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("BM damaged");
    damaged.close();
    select(1);

    sketch.begin(report.path());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text,
              "Error while trying to open " + QDir(images()).filePath("sketch-5.bmp") + ".");
    EXPECT_EQ(sketch.canvas().image().size(), QSize(800, 600)); // the empty surface
    sketch.save("Plan");
    EXPECT_EQ(attribute(1, "sketch"), "sketch-5.bmp");

    sketch.begin(report.path());
    stroke(SketchTool::Rectangle, {10, 10}, {60, 60});
    sketch.save("Plan");
    EXPECT_EQ(attribute(1, "sketch"), "sketch-0.bmp");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), "BM damaged");
}

} // namespace
} // namespace tavistra
