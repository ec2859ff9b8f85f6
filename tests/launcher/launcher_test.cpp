// The report launchers as the client starts them: the Linux one with a recording xdg-open on the PATH,
// the Windows one under wine with its calls traced.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavistra::test {
namespace {

QString launcherBuildDir() {
    return QDir(qEnvironmentVariable("TAVISTRA_BIN_DIR")).filePath(QStringLiteral("../launcher"));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A disc folder with the launcher, a fake xdg-open that records what it was asked to open, and a
// working folder elsewhere to start from.
class LauncherTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        disc = m_dir.filePath("disc");
        ASSERT_TRUE(QDir().mkpath(disc));
        ASSERT_TRUE(QFile::copy(launcherBuildDir() + "/report-linux", disc + "/report-linux"));
        const QString bin = m_dir.filePath("bin");
        // The record appears whole, so the test never reads it half written.
        writeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record().toUtf8() +
                                         ".part' && mv '" + record().toUtf8() + ".part' '" +
                                         record().toUtf8() + "'\n");
        QFile::setPermissions(bin + "/xdg-open", QFile::permissions(bin + "/xdg-open") | QFile::ExeOwner);
        QDir().mkpath(m_dir.filePath("elsewhere"));
        m_path = bin + ":" + qEnvironmentVariable("PATH");
    }

    QString record() const { return m_dir.filePath("opened.txt"); }

    // Runs the launcher from another working folder; returns what it wrote to stderr.
    QString run() {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", m_path);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.filePath("elsewhere"));
        process.start(disc + "/report-linux", {});
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardError());
    }

    // What the fake xdg-open was given, once it has run.
    QString opened() {
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(record()) && !deadline.hasExpired())
            QTest::qWait(20);
        return QString::fromUtf8(readAll(record())).trimmed();
    }

    QString disc;

protected:
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(LauncherTest, OpensTheHtmlReportBesideItselfWhateverTheFolderCase) {
    for (const QString folder : {"Report", "report", "REPORT"}) {
        QFile::remove(record());
        QDir(disc + "/" + folder).removeRecursively();
        writeFile(disc + "/" + folder + "/index-1.html", "<html></html>");
        writeFile(disc + "/" + folder + "/report.rtf", "{\\rtf1}");
        run();
        EXPECT_EQ(opened(), disc + "/" + folder + "/index-1.html");
        QDir(disc + "/" + folder).removeRecursively();
    }
}

TEST_F(LauncherTest, OpensTheRtfReportWhenThereIsNoHtmlReport) {
    writeFile(disc + "/Report/report.rtf", "{\\rtf1 a b; c}");
    run();
    EXPECT_EQ(opened(), disc + "/Report/report.rtf");
}

TEST_F(LauncherTest, NeverOpensALinkLeadingOutOfTheReportFolder) {
    writeFile(m_dir.filePath("secret.html"), "not part of the report");
    QDir().mkpath(disc + "/Report");
    ASSERT_TRUE(QFile::link(m_dir.filePath("secret.html"), disc + "/Report/index-1.html"));
    writeFile(disc + "/Report/report.rtf", "{\\rtf1}");
    run();
    EXPECT_EQ(opened(), disc + "/Report/report.rtf");
}

TEST_F(LauncherTest, SaysSoWhenThereIsNoReport) {
    QDir().mkpath(disc + "/Report");
    EXPECT_EQ(run(), "Inspection Report: The inspection report was not found.  \n");
    EXPECT_FALSE(QFile::exists(record()));
}

// The Windows launcher under wine, its calls into the system traced: the report it asks the shell to
// open, or the message it shows.
class WindowsLauncherTest : public LauncherTest {
public:
    void SetUp() override {
        LauncherTest::SetUp();
        m_wine = QStandardPaths::findExecutable("wine");
        if (m_wine.isEmpty())
            GTEST_SKIP() << "wine is not installed: the Windows launcher is not run";
        ASSERT_TRUE(QFile::copy(launcherBuildDir() + "/report.exe", disc + "/report.exe"));
    }

    // The relay trace of one run of report.exe, started from another folder.
    QString runTraced() {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // One prefix for every run: creating it takes a while.
        env.insert("WINEPREFIX", QDir(qEnvironmentVariable("TAVISTRA_BIN_DIR")).filePath("../wineprefix"));
        env.insert("WINEDEBUG", "-all,+relay");
        env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        env.remove("DISPLAY"); // no window: the message box returns at once
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.filePath("elsewhere"));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(m_wine, {disc + "/report.exe"});
        EXPECT_TRUE(process.waitForFinished(300000));
        return QString::fromUtf8(process.readAll());
    }

    // The launcher's folder as the trace shows it on wine's Z: drive, backslashes escaped.
    static QString windowsPath(const QString& path) { return "Z:" + QString(path).replace("/", "\\\\"); }

    // The trace line of a call into the system, empty when it was not called.
    static QString callLine(const QString& trace, const QString& function) {
        for (const QString& line : trace.split('\n')) {
            if (line.contains("Call " + function + "("))
                return line;
        }
        return {};
    }

private:
    QString m_wine;
};

TEST_F(WindowsLauncherTest, AsksTheShellToOpenTheHtmlReport) {
    writeFile(disc + "/Report/index-1.html", "<html></html>");
    writeFile(disc + "/Report/report.rtf", "{\\rtf1}");
    const QString trace = runTraced();
    const QString call = callLine(trace, "shell32.ShellExecuteW");
    EXPECT_TRUE(call.contains(" L\"open\",") &&
                call.contains(" L\"" + windowsPath(disc + "/Report/index-1.html") + "\","))
        << call.toStdString() << trace.right(2000).toStdString();
    EXPECT_TRUE(callLine(trace, "user32.MessageBoxW").isEmpty());
}

TEST_F(WindowsLauncherTest, ShowsTheMessageForAnEmptyReportFolder) {
    QDir().mkpath(disc + "/Report");
    const QString trace = runTraced();
    const QString call = callLine(trace, "user32.MessageBoxW");
    EXPECT_TRUE(call.contains(" L\"The inspection report was not found.  \",") &&
                call.contains(" L\"Inspection Report\",00000000)"))
        << call.toStdString() << trace.right(2000).toStdString();
    EXPECT_TRUE(callLine(trace, "shell32.ShellExecuteW").isEmpty());
}

} // namespace
} // namespace tavistra::test
