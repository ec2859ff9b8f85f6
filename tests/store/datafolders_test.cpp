/*
 * Checks the folder tree that DataFolders derives from a share root and a program folder, and what
 * prepare() copies from one into the other. The tests build their roots in a QTemporaryDir,
 * construct DataFolders on them, run prepare() or create(), and then compare directory listings
 * and file contents. Paths can be asked for before anything exists on disk, while the folders and
 * their files are there only after the call. Expected failures are caught as Error and compared by
 * message.
 */
#include "store/datafolders.h"
#include "support/error.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// An empty filter list matches every file, and the fixed sort by name lets two folders be compared
// as plain lists. A folder that does not exist gives an empty list, which the missing-folder cases
// rely on.
QStringList files(const QString& folder, const QStringList& filters = {}) {
    return QDir(folder).entryList(filters, QDir::Files, QDir::Name);
}

// A program folder of the test's own: Templates/ and Images/ as listed, each file with its name as content.
QString makeProgramFolder(const QString& root, const QStringList& templates, const QStringList& images) {
    const QString program = QDir(root).filePath("program");
    for (const auto& [sub, names] :
         {std::pair{QString("Templates"), templates}, {QString("Images"), images}}) {
        // No subfolder is made for an empty list, so passing {} gives a program folder that lacks
        // Templates or Images altogether.
        if (names.isEmpty())
            continue;
        // QFile::open() does not create folders, so the path must exist before the first file is
        // written.
        QDir().mkpath(program + "/" + sub);
        for (const QString& name : names) {
            QFile file(program + "/" + sub + "/" + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
    }
    return program;
}

QString contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(DataFolders, FirstStartCreatesTheFiveFoldersAndFillsThem) {
    QTemporaryDir home;
    const DataFolders folders(home.filePath("share"), test::resourcesDir());
    EXPECT_EQ(folders.data(), home.filePath("share/Orlenwick/Tavistra/Data"));
    EXPECT_EQ(folders.reportFolder("RPT000001"), home.filePath("share/Orlenwick/Tavistra/Reports/RPT000001"));
    EXPECT_EQ(folders.configFile(), home.filePath("share/Orlenwick/Tavistra/Data/config.dat"));
    folders.prepare();
    for (const QString& folder : folders.all())
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_EQ(files(folders.templates()), files(test::resourcesDir() + "/Templates", {"*.xml"}));
    // The comparison above would also hold for two empty lists; the fixed count rules that out. It
    // has to change whenever an *.xml template is added to or removed from the resources.
    EXPECT_EQ(files(folders.templates()).size(), 11);
    EXPECT_EQ(files(folders.images()), files(test::resourcesDir() + "/Images"));
    EXPECT_TRUE(files(folders.images()).contains("generichouse.bmp"));
}

TEST(DataFolders, TheUsersFilesSurviveTheNextStart) {
    QTemporaryDir root;
    const QString program = makeProgramFolder(root.path(), {"general.xml", "roofing.xml", "notes.txt"},
                                              {"house.bmp", "noextension"});
    const DataFolders folders(root.filePath("share"), program);
    folders.prepare();
    EXPECT_EQ(files(folders.templates()), QStringList({"general.xml", "roofing.xml"})); // only *.xml
    EXPECT_EQ(files(folders.images()), QStringList({"house.bmp", "noextension"}));      // every file

    QFile edited(folders.templates() + "/general.xml");
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("edited");
    // Closing flushes the text to disk before prepare() and contentOf() look at the file.
    edited.close();
    QFile::remove(folders.templates() + "/roofing.xml");
    // The second start meets one edited and one deleted template. The edited one must keep its
    // text, and the deleted one comes back with its shipped content, which is its own name.
    folders.prepare();
    EXPECT_EQ(contentOf(folders.templates() + "/general.xml"), "edited");
    EXPECT_EQ(contentOf(folders.templates() + "/roofing.xml"), "roofing.xml");
}

TEST(DataFolders, ReadOnlyShippedFilesGiveEditableCopies) {
    QTemporaryDir root;
    const QString program = makeProgramFolder(root.path(), {"general.xml"}, {"a.bmp"});
    // QFile::copy() carries the permissions of the source over to the copy, so a read-only
    // template would give the user a read-only file unless write permission is added afterwards.
    QFile::setPermissions(program + "/Templates/general.xml", QFile::ReadOwner | QFile::ReadGroup);
    const DataFolders folders(root.filePath("share"), program);
    folders.prepare();
    EXPECT_TRUE(QFile::permissions(folders.templates() + "/general.xml") & QFile::WriteOwner);
}

TEST(DataFolders, MissingShippedFoldersAndUncreatableFolders) {
    QTemporaryDir root;
    // The first case has no Templates folder, the second no Images folder; both must end in the
    // same message.
    const struct { QStringList templates, images; } cases[] = {{{}, {"a.bmp"}}, {{"general.xml"}, {}}};
    for (const auto& c : cases) {
        // Both rounds share one root. Without clearing it, the Images folder of the first round
        // would still be there in the second, and prepare() would find nothing missing.
        QDir(root.filePath("program")).removeRecursively();
        QDir(root.filePath("share")).removeRecursively();
        const DataFolders folders(root.filePath("share"),
                                  makeProgramFolder(root.path(), c.templates, c.images));
        try {
            folders.prepare();
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Master template directory could not be found.");
        }
        // The part that is there is still copied: only what needs the missing part is refused.
        EXPECT_EQ(files(folders.templates()), c.templates);
        EXPECT_EQ(files(folders.images()), c.images);
    }

    // An ordinary file stands where the share root should be, so no folder can be made below it,
    // whatever rights the user running the test has.
    QFile blocker(root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DataFolders blocked(root.filePath("file"), test::resourcesDir());
    try {
        blocked.create();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  "Could not create directory: " + root.filePath("file/Orlenwick/Tavistra/Data"));
    }
}

TEST(DataFolders, ProgramFolderAndStandardPlaces) {
    QTemporaryDir root;
    // With only bin present the answer is the sibling share/tavistra, although that folder does
    // not exist here. Once bin holds a Templates folder, bin itself is the program folder.
    QDir().mkpath(root.filePath("bin"));
    EXPECT_EQ(programFolderFor(root.filePath("bin")), root.filePath("share/tavistra"));
    QDir().mkpath(root.filePath("bin/Templates"));
    EXPECT_EQ(programFolderFor(root.filePath("bin")), root.filePath("bin"));

    const DataFolders standard = DataFolders::standard();
    EXPECT_EQ(standard.images(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                     "/Orlenwick/Tavistra/Images");
    EXPECT_TRUE(standard.images().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    EXPECT_EQ(discStagingFolder(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Tavistra/Temp");
}
