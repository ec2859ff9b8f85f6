#include "support/ui/systemdesktop.h"

#include "support/desktopentry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace tavistra {

namespace {

constexpr int kRunPollInterval = 50; // ms

// Starts a program as a plain child process that no object of ours owns (a QProcess would kill it
// when it goes); 0 when it cannot start.
pid_t spawnProgram(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

} // namespace

bool SystemDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::openFolder(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool SystemDesktop::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool SystemDesktop::runAndWait(const QString& program, const QStringList& arguments) {
    const pid_t pid = spawnProgram(program, arguments);
    if (pid <= 0)
        return false;
    // The loop ends when the program ends, or when this program shuts down (QCoreApplication::exit
    // ends every running event loop): then only the waiting stops, the started program goes on.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [pid, &loop] {
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            loop.quit();
    });
    poll.start(kRunPollInterval);
    loop.exec();
    return true;
}

bool SystemDesktop::moveToTrash(const QString& path) {
    return QFile::moveToTrash(path);
}

void SystemDesktop::beep() {
    QApplication::beep();
}

QString SystemDesktop::openCommand(const QString& extension) {
    return tavistra::openCommand(extension);
}

QString SystemDesktop::defaultApplication(const QString& mimeType) {
    return tavistra::defaultApplication(mimeType);
}

} // namespace tavistra
