#include "update/installinfo.h"
#include "update/updatehousekeeping.h"
#include "updatefixture.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateOutcome check(const QString& location, UpdateView* view = nullptr) {
        UpdateCheck check(settings, fixture->environment(location), prompter, desktop, pacer, view);
        const UpdateOutcome outcome = check.run();
        workFolder = check.workFolder();
        return outcome;
    }
    QString infoFile() const { return fixture->temporary + "update_01.vri"; }
    // Nothing of the check is left in the temporary folder.
    void expectNothingLeft() const {
        EXPECT_TRUE(QDir(fixture->temporary).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << QDir(fixture->temporary)
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .join(", ")
                   .toStdString();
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
    struct Case {
        const char* name;
        std::function<void()> publish;
        QString location;
        QString message;
    } cases[] = {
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
    for (const Case& c : cases) {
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
        std::map<QString, QByteArray> now = folderContent(fixture->program);
        now.erase("vr.log");
        EXPECT_EQ(now, before);
        expectNothingLeft();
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

} // namespace
