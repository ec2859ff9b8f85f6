// The .deb made by `make package`, unpacked into a scratch root and run from there.
#include "support/programversion.h"
#include "testpaths.h"
#include "toolrun.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra::test;

namespace {

// The build folder is the parent of the folder named in TAVISTRA_BIN_DIR, which must be set for
// these tests to find the CPack configuration.
QString buildDir() {
    return QDir::cleanPath(qEnvironmentVariable("TAVISTRA_BIN_DIR") + "/..");
}

// Gives the first match anywhere below the folder, or an empty string when there is none. Callers
// must check for the empty result.
QString findFile(const QString& folder, const QString& pattern) {
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The lines of lintian's output that are of one kind ("E", "W", ...).
QStringList lintianTags(const QString& output, const QString& kind) {
    QStringList tags;
    for (const QString& line : output.split('\n')) {
        // The colon and space belong to the match, so a line counts only if it begins with the
        // kind as lintian's own prefix, such as "E: ".
        if (line.startsWith(kind + ": "))
            tags << line;
    }
    return tags;
}

// The package is built and unpacked once for the whole suite, as that is slow. The tests share the
// result through the static members and must not change the unpacked files, or a later test would
// see the difference.
class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        const QString config = buildDir() + "/CPackConfig.cmake";
        ASSERT_TRUE(QFile::exists(config)) << config.toStdString();
        // The -B folder keeps CPack's working files and the package inside the scratch folder,
        // away from the build tree.
        const ToolRun cpack =
            runTool("cpack", {"--config", config, "-G", "DEB", "-B", s_dir->filePath("out")}, 600000);
        ASSERT_TRUE(cpack.finished && cpack.exitCode == 0)
            << cpack.out.toStdString() << cpack.err.toStdString();
        // Searching by pattern spares the test from knowing the package's full file name, which
        // CPack puts together.
        s_deb = findFile(s_dir->filePath("out"), "*.deb");
        ASSERT_FALSE(s_deb.isEmpty());
        // "-x" only extracts the files: nothing is installed and no maintainer script runs, so
        // root rights are not needed.
        const ToolRun unpack = runTool("dpkg-deb", {"-x", s_deb, s_dir->filePath("root")});
        ASSERT_EQ(unpack.exitCode, 0) << unpack.err.toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the package and the unpacked root from the disk.
        delete s_dir;
        s_dir = nullptr;
    }
    // A package that could not be made leaves s_deb empty. Each test then fails here with a plain
    // reason instead of running tools on missing paths.
    void SetUp() override {
        if (s_deb.isEmpty())
            GTEST_FAIL() << "no package was made";
    }

    // Paths are given relative to usr in the unpacked tree: "bin/tavistra-cli" becomes
    // root/usr/bin/tavistra-cli in the scratch folder.
    static QString root(const QString& path) { return s_dir->filePath("root/usr/" + path); }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_deb;
};

TEST_F(Package, RunsFromTheUnpackedRoot) {
    const ToolRun version = runTool(root("bin/tavistra-cli"), {"--version"});
    EXPECT_EQ(version.out, (QStringLiteral("Tavistra ") + tavistra::programVersion() + "\n").toUtf8());

    // The unpacked program fills a new user's data folders from ../share/tavistra and writes a report.
    QTemporaryDir home;
    // Starts from the full environment so that PATH and the like stay; only the two values below
    // are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty data home makes the program behave as for a new user and keeps the test out of the
    // real user's files.
    environment.insert("XDG_DATA_HOME", home.path());
    environment.insert("LC_ALL", "C.UTF-8"); // the date and time below are written in its formats
    const QString cli = root("bin/tavistra-cli");
    const QString record =
        QString(R"({"InspectDate": "%1", "InspectTime": "%2", "FirstName1": "Ann", "LastName1": "Lee",
                    "HomePhone": "555-0100", "InspectionAddr1": "12 Elm St", "InspectionCity": "Kingston"})")
            .arg(QLocale::c().toString(QDate(2026, 3, 14), QLocale::ShortFormat),
                 QLocale::c().toString(QTime(11, 0), QLocale::ShortFormat));
    const ToolRun booked = runTool(cli, {"new-report"}, 60000, environment, record.toUtf8());
    ASSERT_EQ(booked.exitCode, 0) << booked.err.toStdString();
    // new-report prints the new report's number. Without its line end it serves both as the
    // argument of the next command and as the report's folder name below.
    const QString reportNo = QString::fromUtf8(booked.out).trimmed();
    const ToolRun report = runTool(cli, {"report", "html", reportNo}, 120000, environment);
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const QString data = home.filePath("Orlenwick/Tavistra/");
    EXPECT_TRUE(QFile::exists(data + "Reports/" + reportNo + "/Report/index-1.html"));
    // The template and the image were not made by the two commands' input: they show that the
    // shipped data was copied into the new user's folders.
    EXPECT_TRUE(QFile::exists(data + "Templates/general.xml"));
    EXPECT_TRUE(QFile::exists(data + "Images/sr7.bmp"));
}

TEST_F(Package, HoldsTheDesktopFilesTheirCheckersAccept) {
    for (const char* size : {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_TRUE(QFile::exists(root("share/icons/hicolor/%1/apps/tavistra.png").arg(size))) << size;
    EXPECT_TRUE(QFile::exists(root("share/icons/hicolor/scalable/apps/tavistra.svg")));
    EXPECT_TRUE(QFile::exists(root("share/man/man1/tavistra-cli.1.gz")));
    EXPECT_TRUE(QFile::exists(root("share/tavistra/help/index.html")));

    // The skip comes after the file checks above, so those still count on a machine without the
    // two checkers.
    if (!hasTool("desktop-file-validate") || !hasTool("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    const ToolRun entry = runTool("desktop-file-validate", {root("share/applications/tavistra.desktop")});
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    EXPECT_TRUE(entry.exitCode == 0 && entry.out.isEmpty()) << entry.out.toStdString();
    const ToolRun metadata = runTool(
        "appstreamcli", {"validate", "--no-net", root("share/metainfo/com.orlenwick.tavistra.metainfo.xml")});
    EXPECT_EQ(metadata.exitCode, 0) << metadata.out.toStdString();
}

TEST_F(Package, LintianFindsNoErrors) {
    if (!hasTool("lintian"))
        GTEST_SKIP() << "lintian is not installed";
    const ToolRun lintian = runTool("lintian", {"--no-tag-display-limit", s_deb}, 600000);
    // Only the finish is asserted, not the exit code: the verdict comes from the "E" lines, which
    // are shown in full on failure.
    ASSERT_TRUE(lintian.finished);
    const QString output = QString::fromUtf8(lintian.out);
    EXPECT_TRUE(lintianTags(output, "E").isEmpty()) << output.toStdString();
    // Warnings are shown, not failed: they are matters of taste a packager may weigh.
    for (const QString& warning : lintianTags(output, "W"))
        std::cout << warning.toStdString() << "\n";
}

} // namespace
