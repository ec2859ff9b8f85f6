// section show / tick and report check, run through the built tavistra-cli on real report files.
#include "fakes.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>

using namespace std::string_view_literals;

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Works on a bare copy of the templates in a temporary folder. These commands take the folder's
// path, so no data folder or index is set up, and every test starts from untouched documents.
class SectionCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariable("TAVISTRA_BIN_DIR").isEmpty()) << "set TAVISTRA_BIN_DIR";
        // A report folder: the shipped templates.
        const QDir templates(tavistra::test::resourcesDir() + "/Templates");
        for (const QString& name : templates.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(templates.filePath(name), report.filePath(name)));
    }
    CliRun cli(const QStringList& arguments) {
        QProcess process;
        process.start(qEnvironmentVariable("TAVISTRA_BIN_DIR") + "/tavistra-cli", arguments);
        // Waits up to 60 seconds; QProcess collects both outputs meanwhile. A timeout is recorded
        // as a failure and the test goes on, as a method that returns a value cannot use ASSERT.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir report;
};

// The "ticked narratives: N" line of `report check`; -1 when missing.
int tickedCount(const QString& checkOutput) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("ticked narratives: (\\d+)\n")).match(checkOutput);
    // Counts are 0 or more, so -1 cannot be mistaken for one.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(SectionCliTest, TickIsWrittenAndShown) {
    const QString path = QStringLiteral("Observations > Flashings > Loose flashing");
    const QString needle = QStringLiteral(R"({"name": "Loose flashing", "chk": %1)");
    EXPECT_TRUE(cli({"section", "show", report.path(), "roofing"}).out.contains(needle.arg("false")));
    // The templates may hold ticked narratives already, so the count is taken first and must grow
    // by exactly one.
    const int tickedBefore = tickedCount(cli({"report", "check", report.path()}).out);
    const CliRun ticked = cli({"section", "tick", report.path(), "roofing", path, "--on"});
    EXPECT_EQ(ticked.exitCode, 0) << ticked.err.toStdString();
    EXPECT_TRUE(cli({"section", "show", report.path(), "roofing"}).out.contains(needle.arg("true")));
    EXPECT_FALSE(QFile::exists(report.filePath("roofing.~xml")));

    const CliRun check = cli({"report", "check", report.path()});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_TRUE(check.out.contains("sections: 9\n")) << check.out.toStdString();
    EXPECT_EQ(tickedCount(check.out), tickedBefore + 1) << check.out.toStdString();

    // A name that does not exist in the report ends with exit code 1, while a tick command without
    // --on is wrong usage and ends with 2.
    struct Bad {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    for (const Bad& bad :
         {Bad{{"section", "tick", report.path(), "roofing", "Observations > Nothing > x", "--on"},
              1,
              "Not found: Nothing"},
          Bad{{"section", "show", report.path(), "attic"}, 1, "Unknown section: attic"},
          Bad{{"section", "tick", report.path(), "roofing", path}, 2, "Usage"}}) {
        const CliRun run = cli(bad.arguments);
        EXPECT_EQ(run.exitCode, bad.exitCode) << bad.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(bad.message))) << run.err.toStdString();
    }
}

TEST_F(SectionCliTest, CheckNamesTheDamagedFileAndLine) {
    const struct {
        // A string_view made with the sv suffix knows its full length, so the text after the zero
        // byte is kept; a plain C string would end there.
        std::string_view content;
        const char* start;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<Section name=\"Plumbing\">\n\t<General name=\"General\">\n</Section>\n"sv,
         "plumbing.xml:4: "},
        // The fault is in the declaration, not where the parser stopped.
        {"<?xml version=\"1.0\" encoding=\"bogus\"?>\n<Section name=\"Plumbing\">\n</Section>\n"sv,
         "plumbing.xml:1: "},
        {"<?xml version=\"1.0\"?>\n<Section name=\"Plumbing\">\n<General\0/>\n</Section>\n\n"sv,
         "plumbing.xml:3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        QFile plumbing(report.filePath("plumbing.xml"));
        ASSERT_TRUE(plumbing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes by length for the same reason: the zero byte and what follows must reach the
        // file.
        plumbing.write(c.content.data(), static_cast<qint64>(c.content.size()));
        plumbing.close();
        const CliRun check = cli({"report", "check", report.path()});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_TRUE(check.err.startsWith(c.start)) << check.err.toStdString();
        // A damaged document leaves no partial counts on the standard output.
        EXPECT_TRUE(check.out.isEmpty());
    }
}

TEST_F(SectionCliTest, ANamedPipeInPlaceOfADocumentIsRefusedNotWaitedOn) {
    const QString plumbing = report.filePath("plumbing.xml");
    // mkfifo fails if the path already exists, so the real document has to go first.
    ASSERT_TRUE(QFile::remove(plumbing));
    ASSERT_EQ(::mkfifo(QFile::encodeName(plumbing).constData(), 0600), 0);
    const QString refusal = "Could not open " + plumbing + ": It is not a plain file";
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nobody
    // does here. A command that tried would hang until the 60 second limit in cli().
    for (const QStringList& arguments :
         {QStringList{"report", "check", report.path()}, QStringList{"section", "show", report.path(), "plumbing"}}) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(refusal)) << run.err.toStdString();
    }
}

} // namespace
