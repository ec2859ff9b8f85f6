/*
 * Checks how a published update description is read and written, how its file entries become
 * paths, and how the installation information file and the version record come out of it. The
 * helpers fileEntry and description build the stream largely by hand, so reading is tested against
 * fixed bytes and not only against what write produces. From a TvrServer the path leads through
 * targetPath and downloadedCopyPath into the .vri file, which readInstallInfo later turns into
 * registry values. The last test follows those values to the next program start, where
 * restoreVersionRecord picks them up.
 */
#include "store/componentstream.h"
#include "streambytes.h"
#include "support/registry.h"
#include "update/installinfo.h"
#include "update/updatedescription.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// Returns one entry of the ServerFiles list, from list begin to list end, without the index that
// may stand before it. The target goes out as an identifier because it names an enumeration
// member, while the file name and sub-folder go out as text.
QByteArray fileEntry(const QByteArray& name, qint32 size, const QByteArray& target,
                     const QByteArray& subDir) {
    ComponentWriter writer;
    writer.writeListBegin();
    writer.writePropertyName(QLatin1String("FileName"));
    writer.writeText(QString::fromLatin1(name));
    writer.writePropertyName(QLatin1String("FileSize"));
    writer.writeInteger(size);
    writer.writePropertyName(QLatin1String("TargetDir"));
    writer.writeIdent(target);
    // An empty sub-folder leaves the property out altogether, so the reader has to arrive at an
    // empty SubDir without being told; ReadsADescription expects this of its first entry.
    if (!subDir.isEmpty()) {
        writer.writePropertyName(QLatin1String("SubDir"));
        writer.writeText(QString::fromLatin1(subDir));
    }
    writer.writeListEnd();
    return writer.data();
}

// A description as a publishing tool writes it: booleans as identifiers, an index before each entry.
QByteArray description(const QByteArray& name, const QByteArray& files, const QByteArray& more = {}) {
    // A byte before each hand-written value says how it is stored: 0x03 stands before the two
    // bytes of 8080, 0x04 before the four bytes of -1, 0x07 before an identifier. True appears in
    // two forms, as the identifier for Login and as the single byte 0x09 for CloseVantrel. The
    // zero after the files ends their list, and the two at the end close the component. The extra
    // bytes go in behind the regular properties, so a fault placed there is met after those have
    // been read.
    return streamHead("TvrServer", name) + ss("ServerFiles") + '\x0E' + files + '\0' + ss("Protocol") +
           str("http://") + ss("FilePath") + str("updates.example.com/tavistra/") + ss("Port") + '\x03' +
           le16(8080) + ss("Login") + '\x07' + ss("True") + ss("VersionDate") + str("2009-03-01 10:00:00") +
           ss("VersionNumber") + str("1.17") + ss("UpgradeMethod") + '\x07' + ss("umUseExternalSetup") +
           ss("ExeFile") + str("setup.exe") + ss("ExitCode") + '\x04' + le32(-1) + ss("CloseVantrel") +
           '\x09' + ss("MiscFilesUpgrade") + '\x07' + ss("mfuOnlyIfSizeDifferent") + more +
           QByteArray(2, '\0');
}

// The first index needs an explicit length because it contains a zero byte, at which a plain
// literal would end. Both indexes are 0x02 followed by the position, 0 and 1. One entry has a size
// and no SubDir, the other a size of 0 and a SubDir.
const QByteArray kTwoFiles = QByteArray("\x02\x00", 2) + fileEntry("tavistra.exe", 123456, "tdApp", {}) +
                             "\x02\x01" + fileEntry("help/index.html", 0, "tdCommonAppData", "Tavistra");

// Both folders end in a slash. Neither needs to hold anything, because the tests that use them
// unchanged compare only the resulting text.
UpdateFolders testFolders() {
    return {QStringLiteral("/opt/tavistra/"), QStringLiteral("/tmp/")};
}

// A file that cannot be opened gives an empty array, so a missing file fails the comparison with
// the expected text.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates, so a short case written over a longer one leaves no tail. ASSERT_TRUE needs a
// function returning void and leaves only this helper, not the calling test. The data reaches the
// disk when the file object goes out of scope, before the caller uses the path.
void writeText(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

} // namespace

TEST(VrServer, ReadsADescription) {
    TvrServer server;
    server.read(description("vrServer1", kTwoFiles), QStringLiteral("update_01.inf"));
    EXPECT_EQ(server.Name, "vrServer1");
    // Stops the test on a wrong count, because the next lines index into the list.
    ASSERT_EQ(server.ServerFiles.size(), 2u);
    EXPECT_EQ(server.ServerFiles[0], (TServerFile{"tavistra.exe", 123456, TvrTargetDir::tdApp, ""}));
    EXPECT_EQ(server.ServerFiles[1],
              (TServerFile{"help/index.html", 0, TvrTargetDir::tdCommonAppData, "Tavistra"}));
    EXPECT_EQ(server.Protocol, "http://");
    EXPECT_EQ(server.FilePath, "updates.example.com/tavistra/");
    EXPECT_EQ(server.Port, 8080);
    EXPECT_TRUE(server.Login);
    EXPECT_EQ(server.VersionDate, "2009-03-01 10:00:00");
    EXPECT_EQ(server.VersionNumber, "1.17");
    EXPECT_EQ(server.UpgradeMethod, TvrUpgradeMethod::umUseExternalSetup);
    EXPECT_EQ(server.ExeFile, "setup.exe");
    // Stored as the signed value -1 and read as the unsigned number with the same 32 bits.
    EXPECT_EQ(server.ExitCode, 0xFFFFFFFFu);
    EXPECT_TRUE(server.CloseVantrel);
    EXPECT_EQ(server.MiscFilesUpgrade, TvrMiscFilesUpgradeBehavior::mfuOnlyIfSizeDifferent);

    // The round trip is compared by value and not by bytes, since write is free to pick another
    // encoding than the input had, for instance for Login.
    TvrServer back;
    back.read(server.write(), QStringLiteral("copy"));
    EXPECT_EQ(back, server);
}

// One object is read three times, because a description acts as a set of changes to the values
// already held. It goes from 2 files and version 1.17 to 2 files and 1.18, and then to a single
// file.
TEST(VrServer, LaterReadsKeepWhatTheyDoNotMention) {
    TvrServer server;
    server.read(description("vrServer1", kTwoFiles), QStringLiteral("first"));
    // No files and only a new number: the list and every other value stay.
    server.read(streamHead("TvrServer", "vrServer1") + ss("ServerFiles") + QByteArray("\x0E\x00", 2) +
                    ss("VersionNumber") + str("1.18") + QByteArray(2, '\0'),
                QStringLiteral("second"));
    EXPECT_EQ(server.ServerFiles.size(), 2u);
    EXPECT_EQ(server.VersionNumber, "1.18");
    EXPECT_EQ(server.ExeFile, "setup.exe");
    // A list with entries replaces the old one.
    server.read(streamHead("TvrServer", "") + ss("ServerFiles") + '\x0E' +
                    fileEntry("new.dll", 5, "tdTempDir", {}) + QByteArray(3, '\0'),
                QStringLiteral("third"));
    // This entry came without an index before it, which the reader accepts too. Of the three zero
    // bytes behind it, the first ends the list and the other two close the component.
    ASSERT_EQ(server.ServerFiles.size(), 1u);
    EXPECT_EQ(server.ServerFiles[0].FileName, "new.dll");
}

// The same fault reaches callers in two ways: read throws StreamReadError, loadFromFile returns
// false. Nothing is rolled back, so after a false result the object can be partly filled.
TEST(VrServer, BrokenDescriptionsEndReadingSilently) {
    QTemporaryDir dir;
    const QString path = dir.filePath("update_01.inf");
    // A valid message comes first, then an identifier that is no member of the enumeration, so the
    // fault sits behind one more good property.
    const QByteArray unknownMember =
        ss("UpgradeMsg") + str("New!") + ss("UpgradeMethod") + '\x07' + ss("umMagic");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool appliedBefore; // the values before the fault were taken over
    } cases[] = {
        {"unknown enumeration member", description("vrServer1", kTwoFiles, unknownMember), true},
        {"unknown property", description("vrServer1", kTwoFiles, ss("Colour") + str("red")), true},
        {"truncated", description("vrServer1", kTwoFiles).left(120), true},
        {"name that is not an identifier", description("vr Server", kTwoFiles), false},
        {"name of a window control", description("cancelbtn", kTwoFiles), false},
        {"bad signature", "TPF1" + description("vrServer1", kTwoFiles).mid(4), false},
    };
    // The first three faults lie behind at least one file entry, and cutting at 120 bytes still
    // leaves an entry in the list. The other three lie in the signature or the component name,
    // which come before the properties, so the list stays empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(path, c.bytes);
        TvrServer server;
        server.VersionNumber = QStringLiteral("1.16");
        EXPECT_FALSE(server.loadFromFile(path));
        EXPECT_EQ(!server.ServerFiles.empty(), c.appliedBefore);
        // A fresh object, so that the strict read does not start from what loadFromFile left
        // behind.
        TvrServer strict;
        EXPECT_THROW(strict.read(c.bytes, path), StreamReadError);
    }
    TvrServer server;
    EXPECT_FALSE(server.loadFromFile(dir.filePath("missing.inf")));
}

// Names and versions become lines of the installation information file and parts of paths: a line
// break or another control character in any of them is refused, though the description is signed.
TEST(VrServer, ControlCharactersInNamesAndVersionsAreRefused) {
    // One setter per field, so each run spoils a single value. Spoiling several at once would let
    // the refusal of one hide that another was accepted.
    const std::function<void(TvrServer&, const QString&)> fields[] = {
        [](TvrServer& s, const QString& v) { s.VersionNumber = v; },
        [](TvrServer& s, const QString& v) { s.VersionDate = v; },
        [](TvrServer& s, const QString& v) { s.ExeFile = v; },
        [](TvrServer& s, const QString& v) { s.FilePath = v; },
        [](TvrServer& s, const QString& v) { s.ServerFiles[0].FileName = v; },
        [](TvrServer& s, const QString& v) { s.ServerFiles[0].SubDir = v; },
    };
    // The samples are a line break, a tab, the delete character 0x7F and the Unicode line
    // separator U+2028. The last two would slip through a check that looks only for codes below
    // 0x20. Four samples and six fields make 24 runs.
    for (const QString& bad : {QStringLiteral("1.17\r\n/tmp/evil"), QStringLiteral("a\tb"),
                              QStringLiteral("a\x7f"), QStringLiteral("a\u2028b")}) {
        for (const auto& set : fields) {
            TvrServer server;
            // The list needs an entry, because two of the setters write to ServerFiles[0].
            server.ServerFiles = {{"tavistra", 0, TvrTargetDir::tdApp, "docs"}};
            server.VersionNumber = "1.17";
            set(server, bad);
            // The expectation spans write and read together, so it holds whichever of the two
            // refuses the value.
            TvrServer read;
            EXPECT_THROW(read.read(server.write(), QStringLiteral("update_01.inf")), StreamReadError)
                << bad.toStdString();
        }
    }
}

// The target path is the folder, SubDir and FileName joined in that order. Backslashes become
// slashes, and a SubDir that already ends in a separator gets no second one, as the third case
// shows with its result /opt/tavistra/share/tavistra/dict/en_US.aff.
TEST(VrServer, TargetFolders) {
    const UpdateFolders folders = testFolders();
    struct Case {
        TServerFile file;
        const char* target;
    } cases[] = {
        {{"tavistra", 0, TvrTargetDir::tdApp, ""}, "/opt/tavistra/tavistra"},
        {{"dict/en_US.dic", 0, TvrTargetDir::tdApp, "share/tavistra"},
         "/opt/tavistra/share/tavistra/dict/en_US.dic"},
        {{"dict\\en_US.aff", 0, TvrTargetDir::tdApp, "share\\tavistra\\"},
         "/opt/tavistra/share/tavistra/dict/en_US.aff"},
        {{"setup.bin", 0, TvrTargetDir::tdTempDir, ""}, "/tmp/setup.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetPath(c.file, folders), c.target);
    // The downloaded copy depends on FileName alone: neither the tdApp target nor the SubDir x
    // leaves a trace in the path.
    EXPECT_EQ(downloadedCopyPath({"dict\\en_US.dic", 0, TvrTargetDir::tdApp, "x"}, folders),
              "/tmp/dict/en_US.dic");

    // Without the registry value, the all-users profile stands in.
    qputenv("ALLUSERSPROFILE", "/srv/allusers");
    // These lookups must come before the registry value is stored below, since that value takes
    // precedence over ALLUSERSPROFILE for tdCommonAppData from then on.
    EXPECT_EQ(targetFolder(TvrTargetDir::tdCommonAppData, folders), "/srv/allusers/Application Data/");
    EXPECT_EQ(targetFolder(TvrTargetDir::tdCommonDesktop, folders), "/srv/allusers/Desktop/");
    openRegistryKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"))
        ->setValue(QStringLiteral("Common AppData"), QStringLiteral("/srv/common"));
    // The folder was stored without a final slash and comes back with one, so a name can be
    // appended directly.
    EXPECT_EQ(targetFolder(TvrTargetDir::tdCommonAppData, folders), "/srv/common/");
    // With the variable gone and no registry value set here for the desktop, tdCommonDesktop has
    // no folder left. The last refused entry relies on this.
    qunsetenv("ALLUSERSPROFILE");

    // Names that would leave their folder, and targets this system lacks, are refused.
    const TServerFile refused[] = {
        {"../../etc/profile", 0, TvrTargetDir::tdApp, ""}, {"/etc/profile", 0, TvrTargetDir::tdApp, ""},
        {"a.txt", 0, TvrTargetDir::tdApp, "..\\.."},       {"", 0, TvrTargetDir::tdApp, ""},
        {"a.txt", 0, TvrTargetDir::tdWindows, ""},         {"a.txt", 0, TvrTargetDir::tdSystem, ""},
        {"a.txt", 0, TvrTargetDir::tdCommonDesktop, ""},
    };
    // Refused are a climb through FileName, an absolute name, a climb through SubDir, an empty
    // name and three targets without a folder. The SubDir case uses backslashes, so these have to
    // count as separators when the climb is looked for.
    for (const TServerFile& file : refused)
        EXPECT_THROW(targetPath(file, folders), Error) << file.FileName.toStdString();
    // The download side applies the same rule, as ../../etc/profile would otherwise lead out of
    // the temporary folder.
    EXPECT_THROW(downloadedCopyPath(refused[0], folders), Error);

    EXPECT_EQ(temporaryFolder(QStringLiteral("/opt/tavistra/")), QDir::tempPath() + "/");
}

TEST(InstallInfo, WritesTheFileForTheUpdater) {
    QTemporaryDir dir;
    UpdateFolders folders = testFolders();
    // A real folder replaces /tmp/ because this test writes a file there. The program folder can
    // stay fictitious, as it appears only in the content.
    folders.temporary = dir.path() + "/";
    // Only the last extension is replaced by .vri, so update.v1.inf keeps its .v1, and a name
    // without an extension just gains the ending. A folder passed without its final slash gets
    // one.
    EXPECT_EQ(installInfoPath(folders.temporary, QStringLiteral("update_01.inf")),
              folders.temporary + "update_01.vri");
    EXPECT_EQ(installInfoPath(QStringLiteral("/tmp"), QStringLiteral("update")), "/tmp/update.vri");
    EXPECT_EQ(installInfoPath(QStringLiteral("/tmp/"), QStringLiteral("update.v1.inf")),
              "/tmp/update.v1.vri");

    TvrServer server;
    server.VersionNumber = QStringLiteral("1.17");
    server.VersionDate = QStringLiteral("2009-03-01 10:00:00");
    server.ExeFile = QStringLiteral("setup.bin");
    server.ServerFiles = {{"tavistra", 0, TvrTargetDir::tdApp, ""},
                          {"a/b.txt", 0, TvrTargetDir::tdApp, "docs"}};
    const QString path = installInfoPath(folders.temporary, QStringLiteral("update_01.inf"));
    // For a self-upgrade the version and date are followed by two lines per file: where the
    // downloaded copy lies and where it goes. With SubDir docs, a/b.txt is taken from the
    // temporary folder without docs and goes to /opt/tavistra/docs/a/b.txt. Each line ends in CR
    // LF, the last one included.
    writeInstallInfo(path, selfUpgradeInstallInfo(server, folders));
    const QByteArray t = folders.temporary.toUtf8();
    EXPECT_EQ(fileBytes(path), "1.17\r\n2009-03-01 10:00:00\r\n" + t +
                                   "tavistra\r\n/opt/tavistra/tavistra\r\n" + t +
                                   "a/b.txt\r\n/opt/tavistra/docs/a/b.txt\r\n");

    // An external setup needs one path after the version lines, the setup program in the temporary
    // folder; the entries of ServerFiles are not listed. Comparing the whole file also proves that
    // writing to the same path replaces the old content.
    writeInstallInfo(path, externalSetupInstallInfo(server, folders));
    EXPECT_EQ(fileBytes(path), "1.17\r\n2009-03-01 10:00:00\r\n" + t + "setup.bin\r\n");
    // ExeFile may not climb out of the temporary folder either. The exception comes while the
    // content is built, before a file is touched.
    server.ExeFile = QStringLiteral("../setup.bin");
    EXPECT_THROW(externalSetupInstallInfo(server, folders), Error);
}

TEST(InstallInfo, VersionRecordKeys) {
    // The title is the part before the dash without surrounding blanks, or the whole text if it
    // has no dash.
    EXPECT_EQ(programTitle(QStringLiteral(" Tavistra - Home Inspection ")), "Tavistra");
    EXPECT_EQ(programTitle(QStringLiteral("Tavistra")), "Tavistra");
    // The last part of the key is the description's name without its extension. A name that has
    // none gives an empty last part, visible as the doubled backslash.
    EXPECT_EQ(versionRecordKey(QStringLiteral("Tavistra"), QStringLiteral("update_01.inf")),
              "\\SOFTWARE\\Tavistra\\Vantrel\\update_01\\");
    EXPECT_EQ(versionRecordKey(QStringLiteral("Tavistra"), QStringLiteral("update")),
              "\\SOFTWARE\\Tavistra\\Vantrel\\\\");
    // Splitting drops SOFTWARE and assigns the next three parts to organization, application and
    // group, so each description's version has a group of its own.
    const RegistryLocation location = registryLocation(versionRecordKey("Tavistra", "update_01.inf"));
    EXPECT_EQ(location.organization, "Tavistra");
    EXPECT_EQ(location.application, "Vantrel");
    EXPECT_EQ(location.group, "update_01");
}

TEST(InstallInfo, ReadingRecordsTheInstalledVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath("update_01.vri");
    struct Case {
        const char* what;
        QByteArray content; // empty: no file
        // When true, a new version is recorded only if a line reads Completed; when false, the
        // version lines are enough.
        bool promptCancel;
        bool result;
        bool recorded;
    } cases[] = {
        {"no file", {}, true, false, false},
        {"completed", "1.17\r\n2009-03-01 10:00:00\r\n/tmp/a\r\n/opt/a\r\nCompleted\r\n", true, true, true},
        {"not completed, cancel prompt on", "1.17\r\n2009-03-01 10:00:00\r\n/tmp/a\r\n/opt/a\r\n", true, true,
         false},
        {"not completed, cancel prompt off", "1.17\r\n2009-03-01 10:00:00\r\n", false, true, true},
        {"empty first line", "\r\n2009-03-01 10:00:00\r\nCompleted\r\n", true, false, false},
        {"not exactly Completed", "1.17\n2009-03-01 10:00:00\ncompleted\n Completed\n", true, true, false},
    };
    // Result and record are separate answers: an installation not completed can return true and
    // still leave 1.16 in place. In the last case plain line feeds are accepted as line ends,
    // while a lower-case word or a leading blank keeps a line from counting as Completed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so the previous file has to go, or a case without content
        // would read it.
        QFile::remove(path);
        if (!c.content.isEmpty())
            writeText(path, c.content);
        // A key per case, from case0 to case5, keeps a version recorded by one case from affecting
        // the checks of another.
        const QString key = QStringLiteral("\\SOFTWARE\\Tavistra\\Vantrel\\case%1\\").arg(&c - cases);
        InstalledVersion installed{QStringLiteral("2008-02-08 23:05:32"), QStringLiteral("1.16")};
        int checked = 0;
        int completed = 0;
        const bool result = readInstallInfo(path, c.promptCancel, installed, {true, key, {}},
                                            {[&] { ++checked; }, [&] { ++completed; }});
        EXPECT_EQ(result, c.result);
        // The first handler runs once in every case. The second runs only if a file was there,
        // even when its first line is empty and the result is false.
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(completed, c.content.isEmpty() ? 0 : 1);
        EXPECT_EQ(installed.VersionNumber, c.recorded ? "1.17" : "1.16");
        const auto record = openRegistryKey(key);
        // CheckedVersion takes the new version and InstallVersion the one it replaces, 1.17 and
        // 1.16. Without a record both read as empty text.
        EXPECT_EQ(record->value("CheckedVersion").toString(), c.recorded ? "1.17" : "");
        EXPECT_EQ(record->value("InstallVersion").toString(), c.recorded ? "1.16" : "");
    }
}

TEST(InstallInfo, VersionRecordRoundTrip) {
    const QString key = versionRecordKey(QStringLiteral("Tavistra"), QStringLiteral("update_01.inf"));
    // The handler may change what the registry keeps; the component takes the values as passed.
    VersionRecordSettings settings{true, key, [](QString& date, QString& number) {
                                       date += " changed";
                                       number += "b";
                                   }};
    InstalledVersion installed{QStringLiteral("2008-02-08 23:05:32"), QStringLiteral("1.16")};
    // The values held so far are saved as InstallDate and InstallVersion before they are replaced.
    // The handler changes only what goes to CheckedDate and CheckedVersion, so the registry gets
    // 1.17b while the component holds 1.17.
    recordVersion(installed, QStringLiteral("2009-03-01 10:00:00"), QStringLiteral("1.17"), settings);
    EXPECT_EQ(installed.VersionNumber, "1.17");
    EXPECT_EQ(installed.VersionDate, "2009-03-01 10:00:00");
    const auto record = openRegistryKey(key);
    EXPECT_EQ(record->value("InstallDate").toString(), "2008-02-08 23:05:32");
    EXPECT_EQ(record->value("InstallVersion").toString(), "1.16");
    EXPECT_EQ(record->value("CheckedDate").toString(), "2009-03-01 10:00:00 changed");
    EXPECT_EQ(record->value("CheckedVersion").toString(), "1.17b");

    // The next start: the program file still carries the built-in version, so the update's shows.
    InstalledVersion builtIn{QStringLiteral("2008-02-08 23:05:32"), QStringLiteral("1.16")};
    // The values come back as the registry holds them, with the handler's additions: 1.16 becomes
    // 1.17b.
    restoreVersionRecord(builtIn, settings);
    EXPECT_EQ(builtIn.VersionNumber, "1.17b");
    EXPECT_EQ(builtIn.VersionDate, "2009-03-01 10:00:00 changed");

    // A newer program file, or no registry use, leaves the built-in values.
    InstalledVersion newer{QStringLiteral("2010-01-01 00:00:00"), QStringLiteral("1.20")};
    // The record is from 2009 and this program from 2010, so the record must not hide the later
    // version.
    restoreVersionRecord(newer, settings);
    EXPECT_EQ(newer.VersionNumber, "1.20");
    InstalledVersion unused{QStringLiteral("2008-02-08 23:05:32"), QStringLiteral("1.16")};
    // The key still holds 1.17b, so it is the false flag alone that keeps 1.16 in place.
    restoreVersionRecord(unused, {false, key, {}});
    EXPECT_EQ(unused.VersionNumber, "1.16");
}
