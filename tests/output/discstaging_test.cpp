/*
 * Checks how a report output folder becomes a staging folder ready for a disc. Most tests add
 * files to the fixture's report, run the staging with a recording progress object, and compare the
 * resulting tree, the notice and the failed files with what is expected. Others call the emptying
 * of the folder and the writing of the disc files directly. Special entries such as links, a fifo,
 * a socket and a badly encoded name are made on the real file system, so the tests need a POSIX
 * system.
 */
#include "discfixture.h"
#include "fakes.h"
#include "filesizelimit.h"
#include "output/discstaging.h"
#include "support/error.h"

#include <QFile>
#include <QtEndian>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavistra::test {
namespace {

// Records the progress and asks to stop at a chosen file.
struct RecordedProgress : StagingProgress {
    void started(qint64 files) override { total = files; }
    bool copying(const QString& fileName, const QString& targetPath) override {
        // The name is added before the size is compared, so the file at which the copy stops is in
        // the list too. With stopAt at 2, the second call returns false; the default of -1 never
        // matches a size.
        copied << fileName;
        targets << targetPath;
        return copied.size() != stopAt;
    }
    // Starts at -1 so that a missing call to started() differs from a report of 0 files.
    qint64 total = -1;
    int stopAt = -1;
    QStringList copied;
    QStringList targets;
};

using DiscStagingTest = DiscFixture;

TEST_F(DiscStagingTest, StagedTreeIsTheReportOutputWithTheDiscFilesAndNothingOlder) {
    writeFile(staging + "/old.txt", "from an earlier disc");
    writeFile(staging + "/Report/stale.html", "stale");
    FakePacer pacer;
    RecordedProgress progress;

    const StagingResult result = DiscStaging(output, staging, {}, &pacer).prepare(progress);

    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.failedFiles.isEmpty());
    EXPECT_EQ(treeOf(staging), expectedStagedTree());
    // The five are the two HTML pages, report.rtf, house.jpg and the PDF. The hidden file, the
    // folders and the three disc files are not counted.
    EXPECT_EQ(progress.total, 5);
    EXPECT_EQ(progress.copied.size(), 5);
    EXPECT_TRUE(progress.targets.contains(staging + "/Report/images/house.jpg"));
    EXPECT_EQ(pacer.paused, 0) << "the copy never waits on purpose";
    EXPECT_EQ(pacer.eventRounds, 5) << "the window paints after each file";
    EXPECT_EQ(result.notice(), "1 file was left out: images/.hidden (a hidden file).");
    // The tree comparison covers names and contents only, so the execute permission needs its own
    // check.
    EXPECT_TRUE(QFileInfo(staging + "/report-linux").isExecutable());
}

TEST_F(DiscStagingTest, CancelLeavesTheStagingFolderEmpty) {
    writeFile(staging + "/old.txt", "from an earlier disc");
    RecordedProgress progress;
    progress.stopAt = 2;

    const StagingResult result = DiscStaging(output, staging, {}).prepare(progress);

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(progress.copied.size(), 2);
    // The folder itself stays, but the older file and whatever was copied before the stop are
    // gone.
    EXPECT_TRUE(QDir(staging).exists());
    EXPECT_TRUE(treeOf(staging).isEmpty());
}

TEST(DiscFilesTest, AutorunIsSixCrLfLines) {
    EXPECT_EQ(autorunInf(), QByteArray("[autorun]\r\nopen=report.exe\r\nlabel=Tavistra Inspection Report\r\n"
                                       "icon=report.exe,0\r\nShell\\Option1=Open Inspection Report\r\n"
                                       "Shell\\Option1\\Command=report.exe\r\n"));
}

TEST_F(DiscStagingTest, LaunchersAreWrittenByteForByteAndTheWindowsOneIsAPeProgram) {
    // writeDiscFiles is called here without prepare(), so the test creates the folder itself.
    QDir().mkpath(staging);
    writeDiscFiles(staging);

    const QByteArray exe = readAll(staging + "/report.exe");
    EXPECT_EQ(exe, readAll(launcherBuildDir() + "/report.exe"));
    EXPECT_EQ(readAll(staging + "/report-linux"), readAll(launcherBuildDir() + "/report-linux"));
    // The DOS header is 0x40 bytes long and its last four bytes, at 0x3c, hold the offset of the
    // PE header. The size is asserted first so that the read stays inside the array.
    ASSERT_GT(exe.size(), 0x40);
    EXPECT_TRUE(exe.startsWith("MZ"));
    const quint32 peOffset = qFromLittleEndian<quint32>(exe.constData() + 0x3c);
    // Six bytes are needed from the offset on: four for the signature and two for the machine
    // type.
    ASSERT_LT(peOffset + 6, quint32(exe.size()));
    // The length is given because a plain string literal would end at the first zero byte.
    EXPECT_EQ(exe.mid(peOffset, 4), QByteArray("PE\0\0", 4));
    EXPECT_EQ(qFromLittleEndian<quint16>(exe.constData() + peOffset + 4), 0x8664); // x86-64
}

TEST_F(DiscStagingTest, EmptyingRefusesDangerousFoldersAndNeverFollowsALink) {
    const QString data = path("Data");
    writeFile(data + "/config.dat", "keep");
    // Empty, blank, root and home folder are refused, and so is the protected folder, even when
    // spelled with a detour through its parent.
    for (const QString& folder :
         {QString(), QStringLiteral("  "), QStringLiteral("/"), QDir::homePath(), data, data + "/../Data/"}) {
        EXPECT_THROW(emptyStagingFolder(folder, {data}), Error) << folder.toStdString();
    }
    EXPECT_TRUE(QFile::exists(data + "/config.dat"));

    writeFile(staging + "/file.txt", "gone");
    // Emptying has to remove the link itself and leave the folder behind it, which the last check
    // sees through config.dat.
    ASSERT_TRUE(QFile::link(data, staging + "/link"));
    emptyStagingFolder(staging, {data});
    EXPECT_TRUE(treeOf(staging).isEmpty());
    EXPECT_TRUE(QFile::exists(data + "/config.dat"));
}

// A socket in the tree cannot be opened for reading, whoever runs the test.
void placeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A failing ASSERT returns from this helper only; the calling test carries on without the
    // socket.
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The strict comparison leaves room for a terminating zero, which the zeroed address already
    // contains. A very long temporary path fails here.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, name.constData(), name.size());
    // Binding creates the entry in the file system, and closing the descriptor does not remove it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

TEST_F(DiscStagingTest, OnlyRegularFilesOfTheReportAreStagedAndTheRestIsNamed) {
    // The order matters for more than the contents: treeOf opens the files it meets, and opening a
    // fifo that has no writer blocks.
    const auto expected = expectedStagedTree(); // the report's own files, before the strays are added
    writeFile(path("outside/hostname"), "a file of the system");
    ASSERT_TRUE(QFile::link(path("outside/hostname"), output + "/images/hostname"));
    ASSERT_TRUE(QFile::link(output + "/report.rtf", output + "/copy.rtf")); // a link inside the report too
    ASSERT_TRUE(QFile::link(path("outside"), output + "/outside"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(output + "/Documents/pipe.pdf").constData(), 0600), 0);
    placeSocket(output + "/images/socket");
    writeFile(output + "/.~lock.report.rtf#", "lock");
    writeFile(output + "/images/big.jpg.part", "unfinished");
    // The byte 0xe9 followed by a dot is not valid UTF-8, so the file is created with raw bytes
    // through open(). The notice shows U+FFFD in its place.
    const QByteArray badName = QFile::encodeName(output + "/images/") + "caf\xe9.jpg";
    const int made = ::open(badName.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(made, 0);
    ::close(made);
    RecordedProgress progress;

    const StagingResult result = DiscStaging(output, staging, {}).prepare(progress);

    EXPECT_EQ(treeOf(staging), expected) << "nothing but the report's regular files";
    EXPECT_TRUE(result.failedFiles.isEmpty());
    // The nine are the eight strays added above and the fixture's own hidden file. The link to a
    // folder counts once, and nothing behind it is listed.
    EXPECT_EQ(result.notice(),
              "9 files were left out: .~lock.report.rtf# (a lock file), copy.rtf (a link), "
              "outside (a link), Documents/pipe.pdf (not a regular file), images/.hidden (a "
              "hidden file), images/big.jpg.part (an unfinished download), images/caf\uFFFD.jpg "
              "(a name that is not valid UTF-8), images/hostname (a link), images/socket (not a "
              "regular file).");
}

TEST_F(DiscStagingTest, NamesNearTheFileSystemsLimitAreStaged) {
    // The accented letter takes two bytes in UTF-8, so 123 of them and ".jpg" make 246 + 4 = 250.
    // With the usual limit of 255 bytes, a temporary name more than five bytes longer would not
    // fit.
    const QString longName = QString(123, QChar(0xe9)) + ".jpg"; // 250 bytes
    writeFile(output + "/images/" + longName, "a photo with a long name");
    RecordedProgress progress;
    const StagingResult result = DiscStaging(output, staging, {}).prepare(progress);
    EXPECT_TRUE(result.failedFiles.isEmpty()) << result.notice().toStdString();
    EXPECT_EQ(readAll(staging + "/Report/images/" + longName), "a photo with a long name");
}

TEST_F(DiscStagingTest, AFileThatCannotBeCopiedIsNamedWithItsReason) {
    writeFile(output + "/images/panorama.jpg", QByteArray(3 << 20, 'p'));
    RecordedProgress progress;
    StagingResult result;
    {
        // The limit object lives only for the staging call, so the checks after the block run
        // without it. The panorama has 3 MiB against a limit of 2 MiB.
        const FileSizeLimit full(2 << 20); // room for the launchers, not for the panorama
        result = DiscStaging(output, staging, {}).prepare(progress);
    }
    EXPECT_EQ(result.failedFiles, QStringList{"images/panorama.jpg: File too large"});
    EXPECT_EQ(failedCopiesMessage(result.failedFiles),
              "1 file could not be copied: images/panorama.jpg: File too large");
    EXPECT_FALSE(QFileInfo::exists(staging + "/Report/images/panorama.jpg"));
    // Listing hidden files as well shows that no partial copy stays behind under another name.
    EXPECT_EQ(QDir(staging + "/Report/images").entryList(QDir::Files | QDir::Hidden),
              QStringList{"house.jpg"});
}

TEST_F(DiscStagingTest, AStagingFolderThatCannotBeCreatedStopsWithItsMessage) {
    // A regular file takes the place of the staging folder's parent, so creating the folder fails
    // whatever the user's permissions.
    writeFile(path("Documents/Tavistra"), "a file where the folder should be");
    RecordedProgress progress;
    try {
        DiscStaging(output, staging, {}).prepare(progress);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Cannot create report directory: " + staging);
    }
    // The error has to come before the first file is reported as copied.
    EXPECT_TRUE(progress.copied.isEmpty());
}

} // namespace
} // namespace tavistra::test
