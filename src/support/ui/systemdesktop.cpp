#include "support/ui/systemdesktop.h"

#include "support/desktopentry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>

namespace tavistra {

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
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    while (!process.waitForFinished(50)) {
        // Stop waiting when this program itself is shutting down.
        if (process.state() == QProcess::NotRunning || QCoreApplication::closingDown())
            break;
        QCoreApplication::processEvents();
    }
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
