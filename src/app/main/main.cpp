/*
 * Starts a Qt application with one empty main window of 1024 by 700 and returns the result of its
 * event loop.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavistra"));
    QApplication::setOrganizationName(QStringLiteral("Orlenwick"));
    QApplication::setApplicationVersion(QStringLiteral(TAVISTRA_VERSION));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavistra"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
