#include "app/ui/mainwindow.h"
#include "app/ui/programwindows.h"
#include "app/ui/splash.h"
#include "app/workspace.h"
#include "support/pacer.h"
#include "support/programversion.h"
#include "support/ui/messageboxprompter.h"
#include "support/ui/systemdesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

using namespace tavistra;

constexpr qint64 kSplashTime = 750;

// Message boxes of the start-up must not hide behind the splash, which stays on top.
class StartupPrompter : public MessageBoxPrompter {
public:
    explicit StartupPrompter(SplashWindow* splash) : m_splash(splash) {}
    PromptAnswer show(const PromptMessage& message) override {
        if (m_splash)
            m_splash->hide();
        return MessageBoxPrompter::show(message);
    }

private:
    QPointer<SplashWindow> m_splash;
};

// With TAVISTRA_STARTUP_TIMING set, the program reports when its main window first painted and closes.
void reportStartupTime(TForm1& form, const QElapsedTimer& clock) {
    QObject::connect(&form, &TForm1::firstPainted, &form, [&form, &clock] {
        std::fprintf(stderr, "tavistra: main window painted %lld ms after start\n",
                     static_cast<long long>(clock.elapsed()));
        QTimer::singleShot(0, &form, &QWidget::close);
    });
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orlenwick"));
    QApplication::setApplicationName(QStringLiteral("Tavistra"));
    QApplication::setApplicationVersion(programVersion());
    // The menu styles draw the program's own look; one base style keeps it the same on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));

    auto* splash = new SplashWindow;
    splash->showNow();
    QElapsedTimer splashShown;
    splashShown.start();
    QApplication::setApplicationDisplayName(QStringLiteral("Tavistra"));

    StartupPrompter prompter(splash);
    SystemDesktop desktop;
    EventLoopPacer pacer;
    Workspace workspace(DataFolders::standard(), prompter, desktop, pacer);
    ProgramWindows windows(workspace, pacer);
    TForm1& form = windows.form();

    // The splash stays up for 750 ms before the main window comes; the windows were built meanwhile.
    EventLoopPacer().pause(static_cast<int>(qMax<qint64>(0, kSplashTime - splashShown.elapsed())));
    QObject::connect(&form, &TForm1::shown, splash, [splash] { splash->finishAfter(500); });
    if (qEnvironmentVariableIsSet("TAVISTRA_STARTUP_TIMING"))
        reportStartupTime(form, clock);
    // Maximised, the window and its frame fill the desktop's working area whatever the window manager.
    form.showMaximized();
    return app.exec();
}
