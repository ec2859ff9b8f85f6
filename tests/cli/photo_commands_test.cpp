// photo add, run through the built tavistra-cli on a report made of the shipped templates.
#include "clirunner.h"
#include "store/phototray.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavistra {
namespace {

// Gives each test a report folder filled from the templates, a camera folder with two cards and a
// home for the program. The tests run the program on these and then look at its output, the
// report's files and what section show prints.
class PhotoCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir templates(test::resourcesDir() + "/Templates");
        for (const QString& name : templates.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(templates.filePath(name), report.filePath(name)));
        // Both cards hold a picture of the same name, as cameras that restart their numbering
        // produce, so importing both forces a name clash.
        for (const char* folder : {"card1", "card2"}) {
            QDir(camera.path()).mkdir(folder);
            QImage picture(1600, 1200, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            ASSERT_TRUE(picture.save(camera.filePath(QString::fromLatin1(folder) + "/IMG_0001.JPG")));
        }
    }
    // The path names the narrative with " > " between its levels; options such as --caption go
    // after the image.
    test::CliRun add(const QString& path, const QString& image, const QStringList& more = {}) {
        return cli.run(QStringList{"photo", "add", report.path(), "roofing", path, image} + more);
    }

    QTemporaryDir report;
    QTemporaryDir camera;
    QTemporaryDir home;
    // Declared after home, because its initializer reads that folder's path.
    test::CliRunner cli{home.path()};
};

TEST_F(PhotoCliTest, ImportsEachPictureUnderAFreeNameAndShowsIt) {
    const QString loose = QStringLiteral("Observations > Flashings > Loose flashing");
    const test::CliRun first = add(loose, camera.filePath("card1/IMG_0001.JPG"), {"--caption", " Chimney "});
    EXPECT_EQ(first.exitCode, 0) << first.errText().toStdString();
    EXPECT_EQ(first.outText(), "IMG_0001.bmp\n");
    const test::CliRun second = add(loose, camera.filePath("card2/IMG_0001.JPG"));
    // The name is already taken in the report, so the second picture gets -1 instead of
    // overwriting the first.
    EXPECT_EQ(second.outText(), "IMG_0001-1.bmp\n");
    // The 1600 by 1200 picture is reduced to a height of 260 with its proportions kept: 260 * 1600
    // / 1200 is 346.67, and the width comes out as 346.
    EXPECT_EQ(QImage(report.filePath("Images/IMG_0001-1.bmp")).size(), QSize(346, 260));

    const QString shown = cli.run({"section", "show", report.path(), "roofing"}).outText();
    // Without --another the second picture takes the place of the first in the narrative. It was
    // added without a caption, so the caption of the first stays, trimmed of the spaces it was
    // given with.
    EXPECT_TRUE(
        shown.contains(R"("photo": "IMG_0001-1.bmp", "display": "IMG_0001-1.jpg", "caption": "Chimney")"))
        << shown.toStdString();
    EXPECT_FALSE(QFile::exists(report.filePath("roofing.~xml")));
}

// --another adds after the photos the narrative has, keeping them, and section show lists each place with
// its display copy; a tenth is refused.
TEST_F(PhotoCliTest, AnotherPhotoFollowsTheOnesTheNarrativeHas) {
    const QString loose = QStringLiteral("Observations > Flashings > Loose flashing");
    ASSERT_EQ(add(loose, camera.filePath("card1/IMG_0001.JPG"), {"--caption", "Chimney"}).exitCode, 0);
    const test::CliRun second =
        add(loose, camera.filePath("card2/IMG_0001.JPG"), {"--another", "--caption", " Valley "});
    EXPECT_EQ(second.exitCode, 0) << second.errText().toStdString();
    EXPECT_EQ(second.outText(), "IMG_0001-1.bmp\n");
    const QString shown = cli.run({"section", "show", report.path(), "roofing"}).outText();
    EXPECT_TRUE(
        shown.contains(R"("photo": "IMG_0001.bmp", "display": "IMG_0001.jpg", "caption": "Chimney", )"
                       R"("photo2": "IMG_0001-1.bmp", "display2": "IMG_0001-1.jpg", "caption2": "Valley")"))
        << shown.toStdString();

    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkRed);
    ASSERT_TRUE(small.save(camera.filePath("small.png")));
    // Places 1 and 2 are filled, so seven more adds reach the limit of nine. The same file each
    // time gives small.bmp at place 3, small-1.bmp at place 4 and so on up to small-6.bmp at place
    // 9.
    for (int place = 3; place <= 9; ++place)
        ASSERT_EQ(add(loose, camera.filePath("small.png"), {"--another"}).exitCode, 0) << place;
    const test::CliRun tenth = add(loose, camera.filePath("small.png"), {"--another"});
    EXPECT_EQ(tenth.exitCode, 1);
    EXPECT_TRUE(tenth.errText().contains("The narrative has 9 photos already: no more can be added."))
        << tenth.errText().toStdString();
    // Shown after the refusal, so it also proves that the tenth try left the ninth photo in place.
    const QString full = cli.run({"section", "show", report.path(), "roofing"}).outText();
    EXPECT_TRUE(full.contains(R"("photo9": "small-6.bmp", "display9": "small-6.jpg", "caption9": "")"))
        << full.toStdString();
}

TEST_F(PhotoCliTest, RefusesWhatTheDialogWouldNot) {
    const QString picture = camera.filePath("card1/IMG_0001.JPG");
    const QString damaged = camera.filePath("damaged.jpg");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first two bytes are those of a JPEG, so a look at the start of the file is not enough to
    // refuse it; decoding has to fail.
    file.write("\xFF\xD8 not a picture");
    file.close();
    // A named pipe where a picture is expected is refused at once, never waited on.
    const QString pipe = camera.filePath("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The expected exit code separates a well-formed command that is refused, 1, from a command
    // line that is itself wrong, 2, as with the unknown --title option.
    struct Bad {
        QStringList arguments;
        int exitCode;
        QString message;
    };
    const QString loose = QStringLiteral("Observations > Flashings > Loose flashing");
    for (const Bad& bad : {
             Bad{{"roofing", "Observations > Nothing > x", picture}, 1, "Not found: Nothing"},
             Bad{{"roofing", "Description > Roof Style > Hip", picture},
                 1,
                 "Photos belong to narratives of a Limitations or an Observations category."},
             Bad{{"roofing", loose, damaged}, 1, "Error while trying to open " + damaged + "."},
             Bad{{"roofing", loose, pipe},
                 1,
                 "Error while trying to open " + pipe + ". It is not a plain file"},
             Bad{{"roofing", loose, picture, "--title", "x"}, 2, "Usage"},
         }) {
        const test::CliRun run = cli.run(QStringList{"photo", "add", report.path()} + bad.arguments);
        EXPECT_EQ(run.exitCode, bad.exitCode) << bad.message.toStdString();
        EXPECT_TRUE(run.errText().contains(bad.message)) << run.errText().toStdString();
    }
    // The folder may be missing or empty; what counts is that no refused command left a picture in
    // it.
    EXPECT_FALSE(QDir(report.filePath("Images")).exists() &&
                 !QDir(report.filePath("Images")).entryList(QDir::Files).isEmpty());
}


// A folder and a file given twice: every picture lands in the tray under a name of its own (the same
// file twice makes two photos), a file that is no picture and a cut-short JPEG are named with the reason
// and stop nothing.
TEST_F(PhotoCliTest, ImportFillsTheTrayAndNamesWhatItRefused) {
    const QString day = camera.filePath("day");
    QDir().mkpath(day);
    QImage picture(2400, 1800, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The numbers are chosen for the order: plain text sorting puts IMG_10 before IMG_9, while the
    // import is expected to take 9 before 10.
    for (const char* name : {"IMG_10.jpg", "IMG_9.JPG"})
        ASSERT_TRUE(picture.save(day + '/' + QString::fromLatin1(name)));
    QFile notes(day + "/notes.jpg");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("not a picture") > 0);
    notes.close();
    QFile whole(day + "/IMG_9.JPG");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(day + "/cut.jpg");
    // The first half of a real JPEG has a valid beginning, so the damage shows only when the
    // picture data runs out.
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly) && cut.write(whole.read(whole.size() / 2)) > 0);
    cut.close();
    QFile(day + "/readme.txt").open(QIODevice::WriteOnly); // not a picture's extension: not looked at

    // The folder already contains IMG_9.JPG, so naming it again makes a second photo, IMG_9-1.bmp,
    // which comes last because arguments are taken in turn.
    const test::CliRun run = cli.run({"photo", "import", report.path(), day, day + "/IMG_9.JPG"});
    // Two refused files are enough for exit code 1, even though the three good pictures were
    // imported.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.outText(), "IMG_9.bmp\nIMG_10.bmp\nIMG_9-1.bmp\n");
    EXPECT_TRUE(run.errText().contains(QDir::toNativeSeparators(day + "/notes.jpg") + ": "))
        << run.errText().toStdString();
    EXPECT_TRUE(run.errText().contains(QDir::toNativeSeparators(day + "/cut.jpg") + ": "))
        << run.errText().toStdString();
    EXPECT_FALSE(run.errText().contains("readme"));

    // The tray is read back through its own class, so the check does not rest on what the command
    // printed.
    const PhotoTray tray(report.path());
    QStringList inTray;
    for (const TrayPhoto& photo : tray.photos())
        inTray << photo.file;
    EXPECT_EQ(inTray, (QStringList{"IMG_9.bmp", "IMG_10.bmp", "IMG_9-1.bmp"}));
    // The display copy is larger than the .bmp: 2400 by 1800 is reduced by a third to 1600 by
    // 1200.
    EXPECT_EQ(QImage(report.filePath("Images/IMG_9-1.jpg")).size(), QSize(1600, 1200));
    EXPECT_FALSE(QFile::exists(report.filePath("Images/notes.bmp")));
    EXPECT_FALSE(QFile::exists(report.filePath("Images/cut.bmp")));
}

} // namespace
} // namespace tavistra
