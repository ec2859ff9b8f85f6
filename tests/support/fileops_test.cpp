/*
 * Runs the folder, open-command and resource helpers against real files in temporary folders, with
 * a fake desktop in place of the trash. The FolderTree tests each get a fresh tree from SetUp,
 * change it through the helper under test and read it back with entriesUnder. The OpenCommand
 * tests go from a bare command string to a desktop entry file and then to the default application,
 * for which they write into the folders named by XDG_DATA_HOME and XDG_CONFIG_HOME.
 */
#include "fakes.h"
#include "support/desktopentry.h"
#include "support/fileops.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Creates missing parent folders first, so callers can name nested paths directly. ASSERT_TRUE
// needs a void function, and its failure leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Names are sorted within a folder, and a folder comes right before its contents: sub, sub/deep,
// sub/deep/y, sub/x. Hidden entries are included so that a leftover .hidden would show.
QStringList entriesUnder(const QString& folder) {
    QStringList names;
    for (const QFileInfo& e : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        names << e.fileName();
        // isDir() is also true for a link to a folder; without the second test the listing would
        // walk into the linked folder.
        if (e.isDir() && !e.isSymLink())
            for (const QString& inner : entriesUnder(e.filePath()))
                names << e.fileName() + '/' + inner;
    }
    return names;
}

// A small tree: files (one hidden) at the top, a nested sub-folder, and a link to a folder outside.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.filePath("root");
        outside = tmp.filePath("outside");
        writeFile(root + "/a.txt");
        writeFile(root + "/.hidden");
        writeFile(root + "/sub/x");
        writeFile(root + "/sub/deep/y");
        writeFile(outside + "/keep");
        ASSERT_TRUE(QFile::link(outside, root + "/link"));
    }
    QTemporaryDir tmp;
    QString root;
    QString outside;
};

TEST_F(FolderTree, EmptyFolderDeletesFilesAndWithRecursionSubFolders) {
    EXPECT_TRUE(emptyFolder(root, false));
    // Without recursion the files and the link at the top go, but sub keeps even its own files.
    EXPECT_EQ(entriesUnder(root), QStringList({"sub", "sub/deep", "sub/deep/y", "sub/x"}));
    EXPECT_TRUE(emptyFolder(root, true));
    EXPECT_TRUE(QDir(root).exists());
    EXPECT_EQ(entriesUnder(root), QStringList());
    EXPECT_TRUE(QFile::exists(outside + "/keep")) << "a linked folder must not be emptied";
}

TEST_F(FolderTree, CountEntriesCountsEveryEntryPlusTwoPerFolder) {
    // top: a.txt, .hidden, sub, link = 4; sub: x, deep = 2; deep: y = 1
    EXPECT_EQ(countEntries(root, false), 2 + 4);
    // The sum is 13. The link counts as one entry of the top folder and is not entered, which
    // would add another 2 + 1.
    EXPECT_EQ(countEntries(root, true), (2 + 4) + (2 + 2) + (2 + 1));
    QTemporaryDir empty;
    EXPECT_EQ(countEntries(empty.path(), true), 2);
    for (const char* name : {"1", "2", "3"})
        writeFile(empty.filePath(name));
    EXPECT_EQ(countEntries(empty.path(), false), 5);
}

// Fails by exception where FakeDesktop with succeed set to false fails by its return value;
// deleteFolderToTrash must turn both into false.
class ThrowingDesktop : public test::FakeDesktop {
public:
    bool moveToTrash(const QString&) override { throw std::runtime_error("shell failed"); }
};

TEST_F(FolderTree, DeleteFolderToTrashReportsEveryFailureAsFalse) {
    test::FakeDesktop desktop;
    desktop.trashFolder = tmp.filePath("trash");
    EXPECT_TRUE(deleteFolderToTrash(desktop, root + "/sub/"));
    ASSERT_EQ(desktop.calls.size(), 1);
    // The trailing slash is gone before the desktop sees the path.
    EXPECT_EQ(desktop.calls[0].target, root + "/sub");
    EXPECT_FALSE(QDir(root + "/sub").exists());
    EXPECT_TRUE(QFile::exists(tmp.filePath("trash/sub/deep/y")));

    EXPECT_FALSE(deleteFolderToTrash(desktop, root + "/missing"));
    EXPECT_FALSE(deleteFolderToTrash(desktop, ""));
    // Still one call: a missing folder and an empty path are turned down before the desktop is
    // asked.
    EXPECT_EQ(desktop.calls.size(), 1);
    desktop.succeed = false;
    EXPECT_FALSE(deleteFolderToTrash(desktop, root));
    ThrowingDesktop throwing;
    EXPECT_FALSE(deleteFolderToTrash(throwing, root));
    EXPECT_TRUE(QDir(root).exists());
}

TEST(OpenCommand, ProgramIsTheQuotedPartOrTheWholeCommand) {
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {R"("/opt/Writer App/bin/writer" --norestore %U)", "/opt/Writer App/bin/writer"},
        {"libreoffice --writer %U", "libreoffice --writer %U"},
        {R"("/usr/bin/abiword")", "/usr/bin/abiword"},
        {"", ""},
    };
    // Without quotes nothing marks where the program ends, so the second command comes back whole,
    // arguments included.
    for (const auto& c : cases)
        EXPECT_EQ(commandProgram(c.command), c.program) << c.command;
}

TEST(OpenCommand, DesktopEntryCommandReadsTheMainGroupOnly) {
    QTemporaryDir tmp;
    const QString entry = tmp.filePath("writer.desktop");
    // Holds near misses around the one wanted line: a localized Exec[de] before it and the Exec of
    // another group after it. The wanted line has spaces around its equals sign and an escaped \s,
    // which must be read as a space.
    writeFile(entry, "[Desktop Entry]\n"
                     "Name=Writer\n"
                     "Exec[de]=nicht\n"
                     "Exec = \"/opt/my\\swriter/writer\" %U\n"
                     "[Desktop Action new]\n"
                     "Exec=other\n");
    EXPECT_EQ(desktopEntryCommand(entry), R"("/opt/my writer/writer" %U)");
    EXPECT_EQ(desktopEntryCommand(tmp.filePath("missing.desktop")), "");
}

TEST(OpenCommand, DefaultApplicationOfTheFileType) {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    // The desktop accepts a default application only when its program exists.
    QTemporaryDir programs;
    const QString writer = programs.filePath("writer");
    writeFile(writer, "#!/bin/sh\n");
    QFile::setPermissions(writer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString entry =
        qEnvironmentVariable("XDG_DATA_HOME") + "/applications/tavistra-test-writer.desktop";
    const QString defaults = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
    writeFile(entry, "[Desktop Entry]\nType=Application\nName=Writer\nExec=" + writer.toUtf8() + " %U\n");
    EXPECT_EQ(defaultApplication("x-scheme-handler/mailto"), "") << "a desktop without a mail program";
    writeFile(defaults, "[Default Applications]\napplication/rtf=tavistra-test-writer.desktop\n"
                        "x-scheme-handler/mailto=tavistra-test-writer.desktop\n");

    EXPECT_EQ(openCommand(".rtf"), writer + " %U");
    EXPECT_EQ(openCommand(".no-such-extension"), "");
    EXPECT_EQ(defaultApplication("x-scheme-handler/mailto"), "tavistra-test-writer.desktop");
    // The entry goes first while mimeapps.list still names it, so the next check meets a default
    // that points to nothing.
    QFile::remove(entry);
    EXPECT_EQ(defaultApplication("x-scheme-handler/mailto"), "") << "a default whose entry is gone";
    QFile::remove(defaults);
    EXPECT_EQ(openCommand(".rtf"), "");
}

TEST(ResourceToStream, WritesAllBytesOrFails) {
    QTemporaryDir tmp;
    const QString resource = tmp.filePath("program");
    // The explicit length carries the array past the embedded zero, where a C string would end,
    // and takes in the literal's closing zero as the eighteenth byte.
    const QByteArray bytes("MZ\0\x01program bytes", 18);
    writeFile(resource, bytes);
    writeFile(tmp.filePath("empty"), {});

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(resourceToStream(resource, &out));
    EXPECT_EQ(out.data(), bytes);

    // This buffer is never opened, so it cannot be written to.
    QBuffer closed;
    EXPECT_FALSE(resourceToStream(resource, &closed));
    EXPECT_FALSE(resourceToStream(resource, nullptr));
    EXPECT_FALSE(resourceToStream(tmp.filePath("missing"), &out));
    // An empty source counts as a failure, not as a successful copy of no bytes.
    EXPECT_FALSE(resourceToStream(tmp.filePath("empty"), &out));
    EXPECT_FALSE(resourceToStream(":/no/such/resource", &out));
}

} // namespace
} // namespace tavistra
