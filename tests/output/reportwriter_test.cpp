/*
 * Checks what is on disk after a report page is written over different things already at its name,
 * and the error when a folder is in the way. ReportFileWriter is opened on a path, given its bytes
 * in one or more writes and finished before the file is read back, while writeReportBytes does it
 * in one call.
 */
#include "output/reportwriter.h"
#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavistra::test {
namespace {

// The text for a failed open keeps an unreadable file distinct from an empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Whatever was at a page's name before, the page afterwards holds exactly the new bytes, and nothing
// the earlier name led to is touched.
TEST(ReportWriter, APageReplacesWhateverWasAtItsName) {
    QTemporaryDir dir;
    const QString page = dir.filePath("index-3.html");
    const QString outside = dir.filePath("elsewhere.txt");
    const QByteArray earlierOutside = "kept as it was";
    const struct {
        const char* earlier;
        std::function<void()> make;
    } cases[] = {
        {"nothing", [] {}},
        {"a longer page", [&] { put(page, QByteArray(9000, 'o')); }},
        {"a shorter page", [&] { put(page, "short"); }},
        {"a read-only page",
         [&] {
             put(page, QByteArray(300, 'r'));
             QFile::setPermissions(page, QFileDevice::ReadOwner);
         }},
        {"a link to another file", [&] { QFile::link(outside, page); }},
        {"a second name of another file",
         [&] {
             // A hard link shares the file's data, so truncating the page in place would change
             // elsewhere.txt too. QFile::link would make a symbolic link instead.
             ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(page).constData()),
                       0);
         }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(page).constData(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier);
        // Making a link or a pipe fails if the name exists, so the last case's page goes first.
        // Only then is the outside file rewritten, no longer reachable through the page's name.
        QFile::remove(page);
        put(outside, earlierOutside);
        c.make();
        // In two writes, as report.rtf is written between its pictures.
        ReportFileWriter writer(page);
        // The empty view must add nothing between the two writes.
        writer.write({QByteArrayView("<html>"), QByteArrayView()});
        writer.write({QByteArrayView("rows</html>")});
        writer.finish();
        EXPECT_EQ(contents(page), "<html>rows</html>");
        EXPECT_EQ(contents(outside), earlierOutside);
        EXPECT_FALSE(QFileInfo(page).isSymLink());
    }
}

TEST(ReportWriter, AFolderAtThePagesNameFailsWithTheFileName) {
    QTemporaryDir dir;
    const QString page = dir.filePath("index-1.html");
    // The folder is not empty, so it can be neither removed as an empty one nor replaced by
    // renaming a file onto it.
    ASSERT_TRUE(QDir().mkpath(page + "/inside"));
    try {
        writeReportBytes(page, "page");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().startsWith("Cannot create file \"" + page + "\". "))
            << error.message().toStdString();
    }
}

} // namespace
} // namespace tavistra::test
