// The report output folder's copies of the inspector's documents and pictures.
#include "output/reportfiles.h"
#include "support/error.h"
#include "support/fileops.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavistra::test {
namespace {

void makeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// A named pipe opened for reading waits for a writer that never comes: each of these would hang.
TEST(ReportFilesTest, ANamedPipeAsADocumentOrPictureIsPassedOverWithoutWaiting) {
    QTemporaryDir report;
    ASSERT_TRUE(QDir().mkpath(report.filePath("Images")) && QDir().mkpath(report.filePath("documents")));
    makeFifo(report.filePath("documents/pipe.pdf"));
    makeFifo(report.filePath("Images/pipe.jpg"));
    const OutputFolder output(report.path());
    ASSERT_TRUE(QDir().mkpath(output.imagesPath()));
    makeFifo(output.imagesPath() + "/waiting.jpg");

    EXPECT_THROW(output.copyDocument(report.filePath("documents"), "pipe.pdf"), Error);
    EXPECT_FALSE(QFile::exists(output.documentsPath() + "/pipe.pdf"));
    EXPECT_EQ(output.copyPictureAndRead("pipe.jpg"), QByteArray());
    EXPECT_EQ(output.copyPicture("pipe.jpg", true), "pipe.jpg");
    EXPECT_EQ(readWholeFile(output.imagesPath() + "/waiting.jpg"), QByteArray());
}

} // namespace
} // namespace tavistra::test
