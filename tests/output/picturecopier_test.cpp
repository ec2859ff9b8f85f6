#include "output/picturecopier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra::test {
namespace {

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class PictureCopierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(imageSet()));
        ASSERT_TRUE(QDir().mkpath(report.filePath("Images")));
        put(imageSet() + "/house.bmp", "image set house");
        put(imageSet() + "/index.gif", "image set index");
        put(report.filePath("Images/house.bmp"), "report house");
        put(report.filePath("Images/p1.jpg"), "photo one");
        put(report.filePath("Images/p2.jpg"), "photo two");
    }
    QString imageSet() const { return report.filePath("set"); }
    QString copied(const char* name) const { return contents(report.filePath("Report/images/") + name); }

    QTemporaryDir report;
    const OutputFolder output{report.path()};
};

// Copies land in the order asked for: a picture asked for with `replace` after the image set replaces
// the set's file of its name, one asked for without it leaves the file that is there.
TEST_F(PictureCopierTest, CopiesInTheOrderAskedFor) {
    PictureCopier copier(output);
    copier.copyImageSet(imageSet());
    EXPECT_EQ(copier.copyPicture("C:\\pictures\\house.bmp", true), "house.bmp");
    EXPECT_EQ(copier.copyPicture("../p1.jpg", false), "p1.jpg");
    put(report.filePath("Images/index.gif"), "report index");
    copier.copyPicture("index.gif", false);
    EXPECT_EQ(copier.copyPicture("..", false), "");
    copier.finish();

    EXPECT_EQ(copied("house.bmp"), "report house");
    EXPECT_EQ(copied("p1.jpg"), "photo one");
    EXPECT_EQ(copied("index.gif"), "image set index");
}

// A photo's display copy is found by its bitmap's name and copied beside it; a photo without one, or a
// picture that is no bitmap, has none.
TEST_F(PictureCopierTest, CopiesADisplayCopyWhereThereIsOne) {
    put(report.filePath("Images/IMG_0001.bmp"), "bitmap");
    put(report.filePath("Images/IMG_0001.jpg"), "display copy");
    put(report.filePath("Images/IMG_0002.bmp"), "older bitmap");
    ASSERT_TRUE(QDir().mkpath(output.imagesPath()));
    PictureCopier copier(output);
    EXPECT_EQ(copier.copyDisplayCopy("C:\\photos\\IMG_0001.bmp"), "IMG_0001.jpg");
    EXPECT_EQ(copier.copyDisplayCopy("IMG_0002.bmp"), "");
    EXPECT_EQ(copier.copyDisplayCopy("p1.jpg"), "");
    copier.finish();
    EXPECT_EQ(copied("IMG_0001.jpg"), "display copy");
    EXPECT_EQ(QDir(report.filePath("Report/images")).entryList(QDir::Files), QStringList({"IMG_0001.jpg"}));
}

TEST_F(PictureCopierTest, AStoppedCopierCopiesNothingMore) {
    PictureCopier copier(output);
    copier.copyImageSet(imageSet());
    copier.copyPicture("p1.jpg", false);
    copier.finish();
    copier.stop();
    EXPECT_EQ(copier.copyPicture("p2.jpg", false), "p2.jpg") << "the pages still name it";
    copier.finish();

    EXPECT_EQ(copied("p1.jpg"), "photo one");
    EXPECT_FALSE(QFile::exists(report.filePath("Report/images/p2.jpg")));
}

// A worker that needs one file of the image set waits for that copy alone, made ahead of the others.
TEST_F(PictureCopierTest, WaitsForOneCopy) {
    for (int number = 0; number < 200; ++number)
        put(imageSet() + QStringLiteral("/sr%1.bmp").arg(number), "rating");
    put(imageSet() + "/zz.bmp", "the last of the set");
    PictureCopier copier(output);
    copier.copyImageSet(imageSet());
    copier.waitFor("zz.bmp");
    EXPECT_EQ(copied("zz.bmp"), "the last of the set");
    copier.waitFor("not-in-the-set.bmp"); // nothing to wait for
    copier.finish();
    EXPECT_EQ(copied("sr199.bmp"), "rating");
}

} // namespace
} // namespace tavistra::test
