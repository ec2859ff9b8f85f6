// Every subcommand of the built tavistra-cli answers --help with its usage and refuses a command line it
// does not take with what is wrong and that usage.
#include "cli/commandline.h"
#include "clirunner.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;

// The expected texts are built from cli::subcommands(), so a newly registered command is covered
// without a change here.
TEST(Subcommands, EachAnswersHelpAndRefusesAWrongArgumentWithItsUsage) {
    const QTemporaryDir home;
    const test::CliRunner cli(home.path());
    // With an empty list the loop below would pass without having checked a single command.
    ASSERT_FALSE(cli::subcommands().empty());
    for (const auto& subcommand : cli::subcommands()) {
        const QString name = subcommand->name();
        SCOPED_TRACE(name.toStdString());
        // A name of two words, such as "report html", has to reach the program as two arguments,
        // while the usage line keeps it whole with its space.
        const QStringList words = name.split(' ');
        const QString usage = "Usage: tavistra-cli " + name;

        const test::CliRun help = cli.run(words + QStringList{"--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.outText().startsWith(usage)) << help.outText().toStdString();
        EXPECT_TRUE(help.errText().isEmpty()) << help.errText().toStdString();

        const test::CliRun wrong = cli.run(words + QStringList{"--no-such-option"});
        // 2 is the code for a refused command line; a command that was accepted and then failed
        // ends with 1, as a bad `update check` signature does.
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_TRUE(wrong.outText().isEmpty()) << wrong.outText().toStdString();
        // The option is named without its dashes, and the reason comes before the usage, both on
        // standard error.
        EXPECT_TRUE(wrong.errText().startsWith("tavistra-cli " + name +
                                               ": Unknown option 'no-such-option'.\n" + usage))
            << wrong.errText().toStdString();
    }
}

// Arguments counted, choices of options checked, a group named without its verb: each refusal names
// what is wrong.
TEST(Subcommands, AWrongCommandLineNamesWhatIsWrong) {
    const QTemporaryDir home;
    const test::CliRunner cli(home.path());
    // The empty string after --csv is a real argument, so that option has a value, though an empty
    // one. --url at the end of its line has none at all, which gives a different message.
    const struct {
        QStringList words;
        const char* wrong;
    } cases[] = {
        {{"report", "html"}, "tavistra-cli report html: Missing argument: REPORT_NO\n"},
        {{"report", "repairs", "R1", "--csv", ""}, "tavistra-cli report repairs: --csv needs a name.\n"},
        {{"dat", "dump", "a", "b"}, "tavistra-cli dat dump: Unexpected argument: b\n"},
        {{"list", "--all", "--completed"},
         "tavistra-cli list: Give only one of --upcoming, --completed, --all.\n"},
        {{"disc", "R1"}, "tavistra-cli disc: Missing option: one of --iso, --zip, --folder\n"},
        {{"update", "check", "--url"}, "tavistra-cli update check: Missing value after '--url'.\n"},
        {{"restore", "somewhere"},
         "tavistra-cli restore: A restore replaces your inspection data with the backup's. Add --yes to go "
         "ahead.\n"},
        {{"report"}, "Missing command after report\n"},
        {{"report", "doc", "R1"}, "Unknown command: report doc\n"},
        {{"nothing"}, "Unknown command: nothing\n"},
    };
    for (const auto& c : cases) {
        const test::CliRun run = cli.run(c.words);
        EXPECT_EQ(run.exitCode, 2) << c.wrong;
        // Only the start is compared, so whatever follows the reason may change without breaking a
        // row.
        EXPECT_TRUE(run.errText().startsWith(c.wrong)) << run.errText().toStdString();
    }
    // The group that is refused when it stands alone is accepted with --help and lists its
    // commands.
    const test::CliRun group = cli.run({"report", "--help"});
    EXPECT_EQ(group.exitCode, 0);
    EXPECT_TRUE(group.outText().contains("report check REPORT\n")) << group.outText().toStdString();
}

TEST(Subcommands, HelpListsEveryCommandAndVersionNamesTheProgram) {
    const test::CliRunner cli;
    const test::CliRun help = cli.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The indent and the line end belong to the match: a synopsis that is only the beginning of a
    // longer one would not count as listed.
    for (const auto& subcommand : cli::subcommands())
        EXPECT_TRUE(help.outText().contains("  " + subcommand->synopsis() + "\n"))
            << help.outText().toStdString();
    // A bare call is refused like a wrong one, unlike the same program with --help.
    EXPECT_EQ(cli.run({}).exitCode, 2);
    const test::CliRun version = cli.run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.outText().startsWith("Tavistra ")) << version.outText().toStdString();
}
