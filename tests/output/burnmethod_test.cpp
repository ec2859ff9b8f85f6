/*
 * Checks how burning is handed to programs outside the application: which program is found, what
 * is started with which arguments, and which message appears when there is none. Fakes record the
 * desktop calls and prompts, so the tests compare these records and need no burning program
 * installed.
 */
#include "discfixture.h"
#include "fakes.h"
#include "output/burnmethod.h"

namespace tavistra::test {
namespace {

TEST(BurnMethodTest, TheCdDvdBurnerStartsTheBurningProgramOrSaysItIsMissing) {
    FakeDesktop desktop;
    FakePrompter prompter;
    startCdDvdBurner(desktop, prompter, "/usr/bin/k3b");
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].target, "/usr/bin/k3b");
    EXPECT_TRUE(desktop.calls[0].arguments.isEmpty());

    // An empty program path stands for a missing burner. The call count stays at 1 from the first
    // start, so only the message is new.
    startCdDvdBurner(desktop, prompter, "");
    EXPECT_EQ(desktop.calls.size(), 1);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "CD/DVD Burner");
    EXPECT_EQ(prompter.shown[0].text, "Cannot find the CD/DVD burner.  ");
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
}

TEST(BurnMethodTest, TheFirstInstalledBurningProgramIsFoundOnThePath) {
    QTemporaryDir bin;
    writeFile(bin.filePath("k3b"), "#!/bin/sh\n");
    QFile::setPermissions(bin.filePath("k3b"), QFile::ReadOwner | QFile::ExeOwner);
    // PATH belongs to the whole process, so it is saved here and put back at the end. Between the
    // two only EXPECT checks are used, since a failing ASSERT would return before the restore.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    // PATH holds just the temporary folder, so a brasero installed on the machine cannot be found,
    // and the search moves on to k3b.
    EXPECT_EQ(findDiscBurningProgram({"brasero", "k3b"}), bin.filePath("k3b"));
    EXPECT_EQ(findDiscBurningProgram({"brasero"}), "");
    qputenv("PATH", path);
}

using OutsideBurnerTest = DiscFixture;

TEST_F(OutsideBurnerTest, EachChoiceStartsItsProgram) {
    writeFile(staging + "/autorun.inf", "a");
    writeFile(staging + "/Report/index-1.html", "h");
    const QString utility = path("burn-utility");
    // The utility only has to exist: the case with the path "gone" differs from this one in
    // nothing else, and there the folder opens but no program starts.
    writeFile(utility, "#!/bin/sh\n");
    struct Case {
        int choice;
        QString program;
        QString burnAppPath;
        QStringList calls; // what: target arguments
        QStringList messages;
    };
    // The last case, 7, is no known choice: nothing starts and no message appears, although both
    // programs are given.
    const QList<Case> cases{
        {kBurningProgram,
         "/usr/bin/brasero",
         "",
         {"startDetached: /usr/bin/brasero --data " + staging + "/Report " + staging + "/autorun.inf"},
         {}},
        {kBurningProgram, "", "", {}, {"Cannot find the CD/DVD burner.  "}},
        {kThirdPartyUtility, "", utility, {"openFolder: " + staging, "startDetached: " + utility}, {}},
        {kThirdPartyUtility, "", path("gone"), {"openFolder: " + staging}, {}},
        {kThirdPartyUtility, "", "", {"openFolder: " + staging}, {}},
        {7, "/usr/bin/brasero", utility, {}, {}},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        FakePrompter prompter;
        startOutsideBurner(c.choice, staging, c.burnAppPath, desktop, prompter, c.program);
        QStringList calls;
        for (const DesktopCall& call : desktop.calls)
            calls << (call.what + ": " + (QStringList{call.target} + call.arguments).join(' ')).trimmed();
        EXPECT_EQ(calls, c.calls) << c.choice << " " << c.burnAppPath.toStdString();
        EXPECT_EQ(prompter.texts(), c.messages) << c.choice;
    }
    // A choice of -1 falls back to built-in burning, while a known choice comes back unchanged.
    EXPECT_EQ(effectiveBurnerChoice(-1), kBuiltInBurning);
    EXPECT_EQ(effectiveBurnerChoice(kThirdPartyUtility), kThirdPartyUtility);
}

} // namespace
} // namespace tavistra::test
