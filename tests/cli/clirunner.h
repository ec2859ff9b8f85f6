/*
 * Starts the command line program as a separate process and hands back its exit code and both
 * output streams. The fixture points the home, data and configuration variables into one temporary
 * folder, so runs within a test share their stored files and different tests do not.
 */
#pragma once

// Runs the built tavistra-cli against a home folder of the test's own.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_FALSE(qEnvironmentVariable("TAVISTRA_BIN_DIR").isEmpty()) << "set TAVISTRA_BIN_DIR";
    }

    CliResult run(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("share"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("LC_ALL", "en_US.UTF-8");
        process.setProcessEnvironment(env);
        process.start(qEnvironmentVariable("TAVISTRA_BIN_DIR") + "/tavistra-cli", arguments);
        process.write(input);
        // Closing the channel gives the program an end of input; a command that reads standard
        // input to its end would otherwise wait until the timeout.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The share part must match XDG_DATA_HOME as run() sets it.
    QString data(const QString& path) const { return home.filePath("share/Orlenwick/Tavistra/" + path); }

    QTemporaryDir home;
};

} // namespace tavistra
