/*
 * Starts the built tavistra-cli in an environment fixed when the runner is constructed, feeds it
 * its input and collects exit code and output once it has ended.
 */
#include "clirunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace tavistra::test {

QString binFolder() {
    const QString bin = qEnvironmentVariable("TAVISTRA_BIN_DIR");
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

CliRunner::CliRunner(const QString& home) : m_environment(QProcessEnvironment::systemEnvironment()) {
    if (home.isEmpty())
        return;
    m_environment.insert("HOME", home);
    m_environment.insert("XDG_DATA_HOME", QDir(home).filePath("share"));
    m_environment.insert("XDG_CONFIG_HOME", QDir(home).filePath("config"));
}

CliRun CliRunner::run(const QStringList& arguments, const QByteArray& input) const {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(binFolder() + "/tavistra-cli", arguments);
    process.write(input);
    // Closing the channel gives the program an end of input; one that reads to the end would
    // otherwise wait until the time limit.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000)) << "tavistra-cli did not finish";
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace tavistra::test
