// The commands modules of tavistra-cli name only the libraries their commands need: a command of a
// lighter module must not wait for the GUI, network, archive or cryptography libraries.
#include "clirunner.h"
#include "toolrun.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra::test;

namespace {

// The libraries a module names, without "lib" and the version ("Qt6Core", "pugixml").
QSet<QString> neededLibraries(const QString& module) {
    const ToolRun run = runTool("readelf", {"-d", module});
    EXPECT_EQ(run.exitCode, 0) << module.toStdString() << ": " << run.err.toStdString();
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[lib([^.\]]+))"));
    QSet<QString> names;
    for (auto match = needed.globalMatch(QString::fromUtf8(run.out)); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

} // namespace

TEST(CommandModules, EachNamesOnlyTheLibrariesOfItsCommands) {
    if (!hasTool("readelf"))
        GTEST_SKIP() << "readelf is not installed";
    // The C and C++ runtimes, and the sanitizers' in a sanitizer build.
    const QSet<QString> runtime = {"stdc++", "gcc_s", "c", "m", "asan", "ubsan"};
    const struct {
        const char* module;
        QSet<QString> libraries;
    } cases[] = {
        {"tavistra-cli-core.so", {"Qt6Core", "pugixml", "png16"}},
        {"tavistra-cli-gui.so", {"Qt6Core", "Qt6Gui", "pugixml", "png16"}},
        {"tavistra-cli-early.so", {"pugixml"}},
    };
    for (const auto& c : cases) {
        const QSet<QString> own = neededLibraries(binFolder() + "/" + c.module) - runtime;
        EXPECT_EQ(own, c.libraries) << c.module << ": " << QStringList(own.values()).join(' ').toStdString();
    }
}

// The command is carried out by the lightest module that carries it: the GUI library stays unloaded for
// the HTML report and report.rtf (which opens it only for a picture that needs it).
TEST(CommandModules, ReportsRunWithoutLoadingTheGuiLibrary) {
    const QTemporaryDir home;
    for (const char* format : {"html", "rtf"}) {
        CliRunner runner;
        runner.setVariable("XDG_DATA_HOME", home.path());
        runner.setVariable("LD_DEBUG", "files");
        const CliRun run = runner.run({"report", format, "NOSUCH"});
        EXPECT_TRUE(run.errText().contains("Report directory could not be found.")) << format;
        EXPECT_TRUE(run.errText().contains("tavistra-cli-core.so")) << format;
        EXPECT_FALSE(run.errText().contains("libQt6Gui")) << format;
    }
}
