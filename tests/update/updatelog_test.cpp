/*
 * Checks where the update log is kept and how it behaves as it grows. Lines are appended unchanged
 * up to UpdateLog::kSizeLimit; beyond it the oldest whole lines are dropped, so the newest entry
 * survives.
 */
#include "update/updatelog.h"
#include "update/updatecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(UpdateLog, KeptInTheUsersDataFolderNotBesideTheProgram) {
    const QString path = standardUpdateLogPath();
    EXPECT_TRUE(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/"))
        << path.toStdString();
    EXPECT_FALSE(path.startsWith(QCoreApplication::applicationDirPath() + "/")) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/Data/vr.log")) << path.toStdString();
}

TEST(UpdateLog, GrownPastTheLimitItKeepsItsLastWholeLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("vr.log");
    const QByteArray oldLine = QByteArray(99, 'o') + '\n';
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes lines of 100 bytes until the limit is reached, so the next line has to push old
        // ones out. The enclosing block closes the file before the log uses it.
        for (qint64 written = 0; written < UpdateLog::kSizeLimit; written += oldLine.size())
            file.write(oldLine);
    }
    const UpdateLog log(path, true);
    log.line("Checking for updates.");
    const QByteArray kept = readAll(path);
    EXPECT_LE(kept.size(), UpdateLog::kSizeLimit);
    // Cutting at a line boundary may cost just under one old line of 100 bytes. The further 30
    // leave room for the new line of 22, so a log that dropped much more would fail.
    EXPECT_GT(kept.size(), UpdateLog::kSizeLimit - oldLine.size() - 30);
    EXPECT_TRUE(kept.endsWith("Checking for updates.\n"));
    EXPECT_TRUE(kept.startsWith(oldLine)) << "the oldest line kept is whole";

    log.line("Up to date.");
    EXPECT_LE(QFile(path).size(), UpdateLog::kSizeLimit);
    EXPECT_TRUE(readAll(path).endsWith("Checking for updates.\nUp to date.\n"));
}

TEST(UpdateLog, ASmallLogIsLeftAsWritten) {
    QTemporaryDir dir;
    const UpdateLog log(dir.filePath("vr.log"), true);
    log.line("one");
    log.line("two");
    EXPECT_EQ(readAll(dir.filePath("vr.log")), "one\ntwo\n");
}
