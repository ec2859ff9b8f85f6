#include "update/installinfo.h"
#include "update/updatehousekeeping.h"
#include "updatefixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// A source an update check must fail on: how it is published, where the check looks, what it says.
struct FailingSource {
    const char* name;
    std::function<void()> publish;
    QString location;
    QString message;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateOutcome check(const QString& location, UpdateView* view = nullptr) {
        UpdateCheck check(settings, fixture->environment(location), prompter, desktop, pacer, view);
        const UpdateOutcome outcome = check.run();
        workFolder = check.workFolder();
        return outcome;
    }
    QString infoFile() const { return fixture->temporary + "update_01.vri"; }
    // Runs the updater as the check started it; the program has ended already.
    int runUpdater() const {
        const auto launch =
            std::find_if(desktop.calls.begin(), desktop.calls.end(),
                         [](const DesktopCall& call) { return call.what == "startDetached"; });
        if (launch == desktop.calls.end())
            return -1;
        QProcess updater;
        updater.start(launch->target, launch->arguments);
        return updater.waitForFinished(20000) ? updater.exitCode() : -1;
    }
    // Nothing of the check is left in the temporary folder.
    void expectNothingLeft() const {
        EXPECT_TRUE(QDir(fixture->temporary).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << QDir(fixture->temporary)
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .join(", ")
                   .toStdString();
    }

    // The program folder holds what it held before (the log aside), and the check left nothing behind.
    void expectNothingInstalled(const std::map<QString, QByteArray>& before) const {
        std::map<QString, QByteArray> now = folderContent(fixture->program);
        now.erase("vr.log");
        EXPECT_EQ(now, before);
        expectNothingLeft();
    }

    std::unique_ptr<UpdateFixture> fixture = std::make_unique<UpdateFixture>();
    TzvVantrel settings = TzvVantrel::forProgram();
    FakePrompter prompter;
    FakeDesktop desktop;
    FakePacer pacer;
    QString workFolder;
};

TEST_F(UpdateCheckTest, NewerVersionIsDownloadedAndInstalledOverEveryProtocol) {
    settings.UserName = "inspector";
    settings.Password = "s3cret-pw";
    for (const QString kind : {"http", "https", "ftp"}) {
        SCOPED_TRACE(kind.toStdString());
        fixture = std::make_unique<UpdateFixture>(); // a fresh program folder each round
        const std::map<QString, QByteArray> before = folderContent(fixture->program);
        TestPeer peer(kind, fixture->served,
                      kind == "https" ? fixture->certificateOptions()
                      : kind == "ftp" ? QStringList{"--user", "inspector", "--password", "s3cret-pw"}
                                      : QStringList{});
        TvrServer published = fixture->description(peer.url("files/"));
        published.UserID = "inspector";
        published.Password = unscramble("s3cret-pw"); // scrambling and unscrambling are one operation
        fixture->publish(published);
        prompter = FakePrompter();
        desktop = FakeDesktop();
        RecordingView view;
        ASSERT_EQ(check(peer.url(), &view), UpdateOutcome::Installing)
            << prompter.texts().join("\n").toStdString();

        // The question, then the restart notice; files shown as they came in.
        ASSERT_EQ(prompter.shown.size(), 2);
        EXPECT_EQ(prompter.shown[0].text, "A newer version of this software was released.\nFaster reports.\n"
                                          "Do you want to update your version with the latest one?");
        EXPECT_EQ(prompter.shown[1].text,
                  "The update downloaded successfully. Press OK to complete installation.");
        EXPECT_TRUE(view.shown);
        EXPECT_TRUE(view.headings.contains("Downloading file 2 of 2"));
        EXPECT_EQ(view.fileLines, (QStringList{"File: Templates/general.xml", "File: tavistra"}));
        std::map<QString, QByteArray> meanwhile = folderContent(fixture->program);
        meanwhile.erase("vr.log");
        EXPECT_EQ(meanwhile, before); // nothing replaced while the program runs

        // The updater, started as the program asked, waits for the program to end, then installs.
        ASSERT_EQ(desktop.calls.size(), 1);
        const DesktopCall launch = desktop.calls[0];
        ASSERT_EQ(launch.what, "startDetached");
        QStringList arguments = launch.arguments;
        QProcess runningProgram;
        runningProgram.start("sleep", {"30"});
        ASSERT_TRUE(runningProgram.waitForStarted());
        arguments[4] = QString::number(runningProgram.processId());
        QProcess updater;
        updater.start(launch.target, arguments);
        EXPECT_FALSE(updater.waitForFinished(500)); // still waiting for the program
        runningProgram.kill();
        runningProgram.waitForFinished();
        ASSERT_TRUE(updater.waitForFinished(20000));
        EXPECT_EQ(updater.exitCode(), 0) << updater.readAllStandardError().toStdString();

        std::map<QString, QByteArray> expected = before;
        for (const auto& [name, data] : fixture->newFiles)
            expected[name] = data;
        expected["vr.log"] = folderContent(fixture->program)["vr.log"];
        EXPECT_EQ(folderContent(fixture->program), expected);
        const QByteArray log = expected["vr.log"];
        EXPECT_TRUE(log.contains("New version found.")) << log.toStdString();
        EXPECT_TRUE(log.contains("Updater: Installation completed."));
        EXPECT_FALSE(log.contains("s3cret-pw"));
        EXPECT_TRUE(readBytes(infoFile()).endsWith("Completed\r\n"));

        // Next start: the installed version is recorded and the leftovers go.
        InstalledVersion installed{settings.versionDate(), settings.VersionNumber};
        updateHousekeeping(settings, {fixture->program, fixture->temporary}, installed,
                           {true, "\\SOFTWARE\\Tavistra\\Vantrel\\update_01\\", {}});
        EXPECT_EQ(installed.VersionNumber, "1.17");
        expectNothingLeft();
    }
}

TEST_F(UpdateCheckTest, SameVersionAsksNothing) {
    TestPeer peer("http", fixture->served);
    fixture->publish(fixture->description(peer.url("files/"), "1.16.0"));
    EXPECT_EQ(check(peer.url()), UpdateOutcome::UpToDate);
    EXPECT_EQ(prompter.texts(), QStringList{"A newer version of this software was not found."});
    EXPECT_TRUE(desktop.calls.isEmpty());
    expectNothingLeft();

    prompter = FakePrompter();
    EXPECT_EQ(check(""), UpdateOutcome::NoLocation);
    EXPECT_EQ(prompter.texts(), QStringList{"No update location is set. Set one in Preferences."});
}

TEST_F(UpdateCheckTest, NothingIsInstalledThatFailsACheck) {
    TestPeer http("http", fixture->served);
    TestPeer ftp("ftp", fixture->served, {"--user", "inspector", "--password", "s3cret-pw"});
    const std::map<QString, QByteArray> before = folderContent(fixture->program);
    const FailingSource cases[] = {
        {"tampered file",
         [&] {
             fixture->publish(fixture->description(http.url("files/")));
             writeBytes(fixture->served + "files/Templates/general.xml", "<general version=\"evil\"/>");
         },
         http.url(),
         "Digest check failed: Templates/general.xml does not match its SHA-256 digest in the update "
         "description. Nothing was installed."},
        {"unsigned description", [&] { fixture->publish(fixture->description(http.url("files/")), false); },
         http.url(), "Signature check failed: the update description is not signed. Nothing was installed."},
        {"signature of something else",
         [&] {
             fixture->publish(fixture->description(http.url("files/")));
             writeBytes(fixture->served + "update_01.inf",
                        fixture->description(http.url("files/"), "9.0").write()); // swapped after signing
         },
         http.url(),
         "Signature check failed: the signature of the update description is not valid. Nothing was "
         "installed."},
        {"missing file",
         [&] {
             TvrServer server = fixture->description(http.url("files/"));
             server.ServerFiles[1].FileName = "gone";
             fixture->publish(server);
         },
         http.url(), "Error: 404 - File not found or inaccessible: gone"},
        {"wrong password",
         [&] {
             TvrServer server = fixture->description(ftp.url("files/"));
             server.UserID = "inspector";
             server.Password = unscramble("wrong");
             fixture->publish(server);
         },
         http.url(), "The update server refused the user name or password (Templates/general.xml)."},
        {"no description", [&] { QFile::remove(fixture->served + "update_01.inf"); }, http.url(),
         "Error: 404 - File not found or inaccessible: update_01.inf"},
    };
    for (const FailingSource& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, data] : fixture->newFiles)
            writeBytes(fixture->served + "files/" + name, data);
        c.publish();
        prompter = FakePrompter();
        EXPECT_EQ(check(c.location), UpdateOutcome::Failed);
        EXPECT_EQ(prompter.shown.last().text, c.message);
        EXPECT_EQ(prompter.shown.last().icon, PromptIcon::Error);
        EXPECT_TRUE(desktop.calls.isEmpty());
        EXPECT_EQ(folderContent(fixture->program).count("vr.log"), 1u);
        expectNothingInstalled(before);
    }
}

// Servers that trickle, send more than they may or send the request elsewhere, and a location naming a
// pipe: each check ends by itself within its deadline, says why, installs nothing and leaves nothing.
TEST_F(UpdateCheckTest, HostileSourcesAreCutShort) {
    TestPeer trickling("http", fixture->served, {"--trickle", "tavistra"});
    TestPeer redirecting("http", fixture->served, {"--redirect", "update_01.inf"});
    const QString pipeFolder = fixture->root.path() + "/pipe/";
    QDir().mkpath(pipeFolder);
    ASSERT_EQ(mkfifo(QFile::encodeName(pipeFolder + "update_01.inf").constData(), 0600), 0);
    const std::map<QString, QByteArray> before = folderContent(fixture->program);
    const QString files = trickling.url("files/");
    const FailingSource cases[] = {
        {"a byte a second", [&] { fixture->publish(fixture->description(files)); }, trickling.url(),
         "tavistra"},
        {"a description too large",
         [&] {
             fixture->publish(fixture->description(files));
             writeBytes(fixture->served + "update_01.inf", QByteArray(600 * 1024, 'x'));
         },
         trickling.url(), "update_01.inf): The file is larger than the 524288 bytes it may have."},
        {"a file larger than its signed size",
         [&] {
             TvrServer server = fixture->description(files);
             server.ServerFiles[0].FileSize = 10;
             fixture->publish(server);
         },
         trickling.url(), "Templates/general.xml): The file is larger than the 10 bytes it may have."},
        {"a redirect", [&] { fixture->publish(fixture->description(files)); }, redirecting.url(),
         "The update server redirected the request for update_01.inf elsewhere"},
        {"a pipe", [] {}, pipeFolder, "which is not a regular file"},
    };
    for (const FailingSource& c : cases) {
        SCOPED_TRACE(c.name);
        c.publish();
        prompter = FakePrompter();
        QElapsedTimer clock;
        clock.start();
        UpdateEnvironment environment = fixture->environment(c.location);
        environment.transferDeadlineSeconds = 3;
        UpdateCheck check(settings, environment, prompter, desktop, pacer);
        EXPECT_EQ(check.run(), UpdateOutcome::Failed);
        EXPECT_LT(clock.elapsed(), 15000);
        ASSERT_FALSE(prompter.shown.isEmpty());
        EXPECT_TRUE(prompter.shown.last().text.contains(c.message))
            << prompter.shown.last().text.toStdString();
        EXPECT_TRUE(desktop.calls.isEmpty());
        expectNothingInstalled(before);
    }
}

TEST_F(UpdateCheckTest, CancelDuringADownloadLeavesNoFile) {
    TestPeer peer("http", fixture->served);
    fixture->publish(fixture->description(peer.url("files/")));
    RecordingView view;
    view.cancelAfter = 1;
    prompter.answer({PromptAnswer::Yes, PromptAnswer::Yes}); // update? yes; cancel the download? yes
    EXPECT_EQ(check(peer.url(), &view), UpdateOutcome::Cancelled);
    EXPECT_EQ(prompter.shown.last().text.toStdString(),
              "The update is not complete. Are you sure you want to cancel?");
    EXPECT_TRUE(desktop.calls.isEmpty());
    expectNothingLeft();
    const QByteArray log = readBytes(fixture->program + "vr.log");
    EXPECT_TRUE(log.contains("Update did not complete. Stopped at file:\n"));
    EXPECT_TRUE(log.contains("Update cancelled by user."));
}

// With CreateBackup every file about to be replaced is copied into backup/ of the program folder first;
// a file that is new gets no backup.
TEST_F(UpdateCheckTest, BackupKeepsTheReplacedFiles) {
    fixture->newFiles["Templates/plumbing.xml"] = "<plumbing/>";
    writeBytes(fixture->served + "files/Templates/plumbing.xml", "<plumbing/>");
    TestPeer peer("http", fixture->served);
    fixture->publish(fixture->description(peer.url("files/")));
    settings.CreateBackup = true;
    settings.LaunchApp = false;
    ASSERT_EQ(check(peer.url()), UpdateOutcome::Installing) << prompter.texts().join("\n").toStdString();
    const std::map<QString, QByteArray> backup = {{"tavistra", "old program"},
                                                  {"Templates/general.xml", "<general version=\"1.16\"/>"}};
    EXPECT_EQ(folderContent(fixture->program + "backup"), backup);
    ASSERT_EQ(runUpdater(), 0);
    EXPECT_EQ(readBytes(fixture->program + "tavistra"), fixture->newFiles["tavistra"]);
    EXPECT_EQ(readBytes(fixture->program + "Templates/plumbing.xml"), "<plumbing/>");
    EXPECT_EQ(folderContent(fixture->program + "backup"), backup);
    EXPECT_TRUE(readBytes(fixture->program + "vr.log")
                    .contains("Backing up file: " + fixture->program.toUtf8() + "tavistra"));
}

// An update brought as a setup program: the updater runs it with the description's parameters and
// marks the installation completed when it succeeds.
TEST_F(UpdateCheckTest, ExternalSetupIsRunByTheUpdater) {
    const QString ran = fixture->root.path() + "/setup-ran";
    fixture->newFiles = {{"setup.sh", "#!/bin/sh\necho \"$@\" > '" + ran.toUtf8() + "'\n"}};
    writeBytes(fixture->served + "files/setup.sh", fixture->newFiles["setup.sh"]);
    TestPeer peer("http", fixture->served);
    TvrServer server = fixture->description(peer.url("files/"));
    server.UpgradeMethod = TvrUpgradeMethod::umUseExternalSetup;
    server.ExeFile = "setup.sh";
    server.ExtractParams = "--unattended";
    fixture->publish(server);
    settings.LaunchApp = false;
    const std::map<QString, QByteArray> before = folderContent(fixture->program);
    ASSERT_EQ(check(peer.url()), UpdateOutcome::Installing) << prompter.texts().join("\n").toStdString();
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].arguments.value(2), "1"); // setup mode
    ASSERT_EQ(runUpdater(), 0);
    EXPECT_EQ(readBytes(ran), "--unattended\n");
    EXPECT_TRUE(readBytes(infoFile()).endsWith("Completed\r\n"));
    std::map<QString, QByteArray> after = folderContent(fixture->program);
    after.erase("vr.log");
    EXPECT_EQ(after, before); // the setup program, not the updater, changes the installation
}

// Where the program folder is not the user's to write (installed by the package manager) nothing is
// replaced: a downloaded package goes to the desktop's package installer, otherwise the person is told
// to update with the package manager.
TEST_F(UpdateCheckTest, ReadOnlyInstallationIsHandedToThePackageInstaller) {
    const QString folder = QDir(fixture->program).absolutePath();
    // As root only the immutable flag keeps a folder from being written.
    const bool root = geteuid() == 0;
    const auto run = [](const QString& program, const QStringList& arguments) {
        return QProcess::execute(program, arguments) == 0;
    };
    if (root ? !run("chattr", {"+i", folder})
             : !QFile::setPermissions(fixture->program, QFile::ReadOwner | QFile::ExeOwner))
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    const auto writable = qScopeGuard([&] {
        root
            ? run("chattr", {"-i", folder})
            : QFile::setPermissions(fixture->program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (QFileInfo(fixture->program).isWritable())
        GTEST_SKIP() << "the program folder stays writable here";
    settings.LogFile = false; // the log lives in the program folder

    fixture->newFiles = {{"tavistra_1.17_amd64.deb", "!<arch>\npackage"}};
    writeBytes(fixture->served + "files/tavistra_1.17_amd64.deb", fixture->newFiles.begin()->second);
    TestPeer peer("http", fixture->served);
    TvrServer server = fixture->description(peer.url("files/"));
    server.UpgradeMethod = TvrUpgradeMethod::umUseExternalSetup;
    server.ExeFile = "tavistra_1.17_amd64.deb";
    fixture->publish(server);
    const std::map<QString, QByteArray> before = folderContent(fixture->program);
    ASSERT_EQ(check(peer.url()), UpdateOutcome::HandedToInstaller);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].what, "openUrl");
    const QString package = QUrl(desktop.calls[0].target).toLocalFile();
    EXPECT_TRUE(package.endsWith("/tavistra_1.17_amd64.deb"));
    EXPECT_EQ(readBytes(package), "!<arch>\npackage");
    EXPECT_EQ(
        prompter.shown.last().text,
        "This copy of Tavistra is installed for all users of this computer, so it cannot replace its own "
        "files. The downloaded package now opens in your package installer.");

    // Files for a self-upgrade cannot be handed on: they are removed again and the person is told.
    fixture->publish(fixture->description(peer.url("files/")));
    desktop = FakeDesktop();
    ASSERT_EQ(check(peer.url()), UpdateOutcome::HandedToInstaller);
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_EQ(
        prompter.shown.last().text,
        "This copy of Tavistra is installed for all users of this computer, so it cannot replace its own "
        "files. Install version 1.17 with your package manager.");
    EXPECT_EQ(folderContent(fixture->program), before);
}

} // namespace
