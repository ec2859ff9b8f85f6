/*
 * Carries out one update from the argument check to the exit code. `run` waits for the old
 * process, reads the information file into lines and hands them to `replaceFiles` or `runSetup`. A
 * failed step throws `InstallError` to the single handler in `run`, which logs it and sets the
 * exit code to 1. The restart comes after that handler, so it takes place after a failed
 * installation too.
 */
#include "updater/updater.h"

#include "update/installtransaction.h"
#include "update/updatelog.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavistra::updater {

namespace {

constexpr int kWaitSeconds = 60;
constexpr int kArguments = 8;

// The program's update log, each line marked as the updater's.
class Log {
public:
    explicit Log(const QString& path) : m_log(path, !path.isEmpty()) {}
    void line(const QString& text) const { m_log.line(QStringLiteral("Updater: ") + text); }

private:
    UpdateLog m_log;
};

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it does
// but belongs to another user.
bool processRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Waits until the process has ended; false when it still runs after the deadline.
bool waitForExit(pid_t pid, QDeadlineTimer deadline) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // A process descriptor becomes readable when its process ends. `poll` returns 0 at the
    // deadline, which gives false. After an interrupting signal the remaining time is worked out
    // afresh, so signals do not lengthen the wait.
    if (fd >= 0) {
        pollfd watched{fd, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&watched, 1, static_cast<int>(deadline.remainingTime()));
        } while (ready < 0 && errno == EINTR);
        ::close(fd);
        return ready > 0;
    }
    if (errno == ESRCH)
        return true;              // already gone
    while (processRunning(pid)) { // kernels without process descriptors
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InstallError{QStringLiteral("Cannot open the installation information file %1: %2")
                               .arg(path, file.errorString())};
    QStringList lines;
    // Both LF and CR LF endings are accepted. Empty lines at the end are dropped but those in
    // between stay, because `runSetup` finds its entry by position: "a\r\n\r\nb\r\n" gives "a", ""
    // and "b".
    for (const QByteArray& line : file.readAll().split('\n')) {
        QByteArray text = line;
        if (text.endsWith('\r'))
            text.chop(1);
        lines << QString::fromUtf8(text);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void markCompleted(const QString& path) {
    QFile file(path);
    // The 11 bytes are the nine letters plus CR LF. `write` may only fill a buffer, so the flush
    // is needed to notice a full disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write("Completed\r\n") != 11 ||
        !file.flush())
        throw InstallError{QStringLiteral("Cannot mark %1 completed: %2").arg(path, file.errorString())};
}

void replaceFiles(const QString& program, const QString& infoFile, const QStringList& lines, const Log& log) {
    const std::vector<InstallStep> steps = installSteps(lines, QFileInfo(program).absolutePath());
    log.line(QStringLiteral("Installing %1 files.").arg(steps.size()));
    installFiles(steps);
    // `finishInstall` may run only once the mark is written. If marking fails, `recoverInstall`
    // gets the same steps and the error travels on to `run`.
    try {
        markCompleted(infoFile);
    } catch (const InstallError&) {
        recoverInstall(steps, false);
        throw;
    }
    finishInstall(steps);
}

void runSetup(const QStringList& lines, const QString& parameters, const Log& log) {
    // With fewer than three lines `value` gives an empty name instead of an invalid access; the
    // start then fails and is reported below.
    const QString setup = lines.value(2);
    log.line(QStringLiteral("Running the setup program ") + setup);
    QProcess process;
    process.start(setup, QProcess::splitCommand(parameters));
    // There is no time limit on the setup program. The exit status is tested before the code,
    // since the code means nothing after a crash.
    if (!process.waitForStarted() || !process.waitForFinished(-1) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw InstallError{QStringLiteral("The setup program %1 did not succeed.").arg(setup)};
}

} // namespace

int run(const QStringList& arguments) {
    QTextStream err(stderr);
    if (arguments.isEmpty()) {
        QTextStream(stdout)
            << "Updater v1.01: installs a downloaded update of Tavistra and starts it again.\n";
        return 0;
    }
    if (arguments.size() != kArguments) {
        err << "Usage: tavistra-updater PROGRAM INFO_FILE MODE RESTART WAIT +LAUNCH_PARAMS +SETUP_PARAMS +LOG\n";
        return 2;
    }
    const QString program = arguments[0];
    const QString infoFile = arguments[1];
    const bool setupMode = arguments[2] == QLatin1String("1");
    const bool restart = arguments[3] == QLatin1String("1");
    // Text that is no number becomes 0, which means no waiting, like any value that is not
    // positive.
    const pid_t waitFor = static_cast<pid_t>(arguments[4].toLongLong());
    // The last three arguments start with "+", which `mid(1)` cuts off: "+" alone gives an empty
    // text.
    const Log log(arguments[7].mid(1));

    if (waitFor > 0 && !waitForExit(waitFor, QDeadlineTimer(kWaitSeconds * 1000))) {
        const QString message =
            QStringLiteral("The program (process %1) did not end within %2 seconds. Nothing "
                           "was installed.")
                .arg(waitFor)
                .arg(kWaitSeconds);
        log.line(message);
        err << message << "\n";
        // Leaves before the restart step, so a program that is still running is not started a
        // second time.
        return 3;
    }
    int result = 0;
    try {
        const QStringList lines = readLines(infoFile);
        if (setupMode) {
            runSetup(lines, arguments[6].mid(1), log);
            markCompleted(infoFile);
        } else {
            replaceFiles(program, infoFile, lines, log);
        }
        log.line(QStringLiteral("Installation completed."));
    } catch (const InstallError& error) {
        log.line(error.message + QStringLiteral(" The installed version was kept."));
        err << error.message << "\n";
        result = 1;
    }
    if (restart) {
        log.line(QStringLiteral("Starting ") + program);
        // Detached, so the program lives on when the updater exits right after this.
        QProcess::startDetached(program, QProcess::splitCommand(arguments[5].mid(1)));
    }
    return result;
}

} // namespace tavistra::updater
