/*
 * Runs TFilesProcess over a small temporary folder tree and checks which files its callbacks get,
 * in what order and with what total. There are two walks, one counting files and one handing them
 * over, and a callback can end either through its abort flag. The process() helper runs the second
 * kind: it returns the relative names it was handed and leaves the walk's own total in a member,
 * so the two can be compared.
 */
#include "support/error.h"
#include "tools/filesprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// A: a1 a2, B: b1, and f1 directly in the starting folder.
class FilesProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A/a1", "A/a2", "B/b1", "f1"})
            write(name);
    }
    void write(const QString& relative) {
        const QString path = root.filePath(relative);
        // Parent folders are created on demand, so a test can name a file in a new folder
        // directly. The files stay empty, since the tests look at names and totals.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Runs the processing walk and returns the handed files relative to the root.
    QStringList process(const QString& abortAt = {}, const QString& failAt = {}, bool recurse = true,
                        const QString& pattern = "*.*") {
        QStringList handed;
        // The lambda holds references to this call's locals and stays installed after the return.
        // A later walk must therefore set its own callback first, which a new call of process()
        // does.
        walker.setFileProcessCallback([&](TFilesProcess&, const QString& file, qint64, bool& abort) {
            handed << QDir(root.path()).relativeFilePath(file);
            // The name is recorded before this test, so the failing or aborting file is itself in
            // the list. The default arguments are empty strings, which no relative file name
            // equals.
            if (handed.last() == failAt)
                throw Error("cannot copy");
            if (handed.last() == abortAt)
                abort = true;
            return true;
        });
        returned = walker.processFiles(root.path(), pattern, recurse);
        return handed;
    }

    QTemporaryDir root;
    TFilesProcess walker;
    // -1 cannot be a number of files, so a total that was never set is not mistaken for an empty
    // walk.
    qint64 returned = -1;
};

TEST_F(FilesProcessTest, SubFoldersBeforeFilesAndAbortStopsEveryEnclosingFolder) {
    const struct {
        const char* abortAt;
        QStringList expected;
    } cases[] = {
        {"", {"A/a1", "A/a2", "B/b1", "f1"}},
        {"A/a1", {"A/a1"}},
        {"A/a2", {"A/a1", "A/a2"}},
        {"B/b1", {"A/a1", "A/a2", "B/b1"}}, // no sub-folder left: the top stops before its first file
    };
    for (const auto& c : cases) {
        // One walker serves all cases in turn. Aborting at A/a1, for example, must skip a2 beside
        // it, then B, then f1 above it, and give a total of 1: the file that aborts still counts.
        EXPECT_EQ(process(c.abortAt), c.expected) << c.abortAt;
        EXPECT_EQ(returned, c.expected.size()) << c.abortAt;
        EXPECT_EQ(walker.cancelled(), !QString(c.abortAt).isEmpty());
    }
}

TEST_F(FilesProcessTest, FailingCallbackDoesNotStopTheWalk) {
    // The callback throws for the first file, yet the other three follow and the total stays 4,
    // the failed file included.
    EXPECT_EQ(process({}, "A/a1"), QStringList({"A/a1", "A/a2", "B/b1", "f1"}));
    EXPECT_EQ(returned, 4);
}

TEST_F(FilesProcessTest, HiddenFilesAreHandedFoldersNever) {
    write(".h1");
    write(".H/h2");
    write("B/noext");
    // Two folders without a file. They add nothing to the list or the total: 4 files from the
    // setup and 3 written here make 7.
    QDir(root.path()).mkpath("Empty/Deeper");
    // Sub-folders (the hidden and the empty ones too) come first; "*.*" also matches names without a dot.
    EXPECT_EQ(process(), QStringList({".H/h2", "A/a1", "A/a2", "B/b1", "B/noext", ".h1", "f1"}));
    EXPECT_EQ(returned, 7);
}

TEST_F(FilesProcessTest, PatternAndRecursionSelectTheFiles) {
    write("A/notes.TXT");
    write("report.txt");
    EXPECT_EQ(process({}, {}, false), QStringList({"f1", "report.txt"}));
    // The pattern ignores case, as notes.TXT matches "*.txt". Without recursion, above, files in A
    // and B are left out.
    EXPECT_EQ(process({}, {}, true, "*.txt"), QStringList({"A/notes.TXT", "report.txt"}));
}

TEST_F(FilesProcessTest, CountingWalkReportsProgressAndCanBeAborted) {
    QList<qint64> progress;
    bool abortAtTwo = false;
    walker.setFileCountProgressCallback([&](TFilesProcess&, qint64 counted, bool& abort) {
        progress << counted;
        // Assigned on each call, so the flag is set at the second file alone. The walk then
        // returns 2, counting the file at which it stopped.
        abort = abortAtTwo && counted == 2;
        return true;
    });
    EXPECT_EQ(walker.countFiles(root.path(), "*.*", true), 4);
    EXPECT_EQ(progress, QList<qint64>({1, 2, 3, 4}));
    progress.clear();
    abortAtTwo = true;
    EXPECT_EQ(walker.countFiles(root.path(), "*.*", true), 2);
    EXPECT_EQ(progress, QList<qint64>({1, 2}));
}

TEST_F(FilesProcessTest, ANewWalkStartsWithTheAbortFlagCleared) {
    walker.setCancelled(true);
    EXPECT_EQ(process().size(), 4);
    // Aborting leaves the walker cancelled. The next walk must clear that by itself, or it would
    // hand over fewer than 4 files.
    process("A/a1");
    EXPECT_EQ(process().size(), 4);
}

TEST_F(FilesProcessTest, EmptyOrMissingFolderGivesNothing) {
    int calls = 0;
    walker.setFileProcessCallback(
        [&](TFilesProcess&, const QString&, qint64, bool&) { return ++calls, true; });
    walker.setFileCountProgressCallback([&](TFilesProcess&, qint64, bool&) { return ++calls, true; });
    QTemporaryDir empty;
    for (const QString& folder : {empty.path(), root.filePath("missing"), QString()}) {
        EXPECT_EQ(walker.countFiles(folder, "*.*", true), 0) << folder.toStdString();
        EXPECT_EQ(walker.processFiles(folder, "*.*", true), 0) << folder.toStdString();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(FilesProcessTest, LinkedFoldersAreNotFollowed) {
    // The link inside A points back to the root, so following it would lead into A again and
    // again. It must not be handed over as a file either.
    ASSERT_TRUE(QFile::link(root.path(), root.filePath("A/loop")));
    EXPECT_EQ(process(), QStringList({"A/a1", "A/a2", "B/b1", "f1"}));
}

TEST(FilesProcess, PropertiesAndDefaults) {
    TFilesProcess walker;
    EXPECT_EQ(walker.property("Path").toString(), "");
    EXPECT_EQ(walker.property("Criteria").toString(), "*.*");
    EXPECT_TRUE(walker.property("Recurse").toBool());
    EXPECT_FALSE(walker.property("Cancelled").toBool());
    EXPECT_EQ(walker.mediaTypes(), TFilesProcess::MediaTypes());
    // QObject returns true here only for a property the class declares. An undeclared name would
    // become a dynamic property and give false.
    EXPECT_TRUE(walker.setProperty("Path", "/data"));
    EXPECT_EQ(walker.path(), "/data");
}

} // namespace
} // namespace tavistra
