/*
 * Runs real shell programs through SystemDesktop. runAndWait must block until the program ends,
 * yet give up waiting when the application quits, without ending the program. A marker file
 * written as the program's last step tells whether it has finished.
 */
#include "support/ui/systemdesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

TEST(SystemDesktop, RunAndWaitStopsOnlyTheWaitingWhenTheProgramShutsDown) {
    QTemporaryDir dir;
    const QString marker = dir.filePath("finished");
    SystemDesktop desktop;
    bool started = false;
    qint64 waited = -1;
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        // After -c and the script, sh takes the next argument as $0, so the script writes to
        // marker.
        started = desktop.runAndWait("sh", {"-c", "sleep 2; echo done > \"$0\"", marker});
        waited = clock.elapsed();
    });
    // Fires at 200 ms, inside the 2 s wait, so runAndWait has to let events through.
    QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    EXPECT_TRUE(started);
    EXPECT_LT(waited, 1500) << "the waiting ends with the shutdown";
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 10000))
        << "the started program runs to its end";
}

TEST(SystemDesktop, RunAndWaitWaitsForTheProgramAndReportsOneThatCannotStart) {
    QTemporaryDir dir;
    const QString marker = dir.filePath("finished");
    SystemDesktop desktop;
    EXPECT_TRUE(desktop.runAndWait("sh", {"-c", "sleep 0.2; echo done > \"$0\"", marker}));
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_FALSE(desktop.runAndWait(dir.filePath("no-such-program"), {}));
}

} // namespace
} // namespace tavistra
