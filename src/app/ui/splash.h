#pragma once

#include <QWidget>

namespace tavistra {

// The start-up window: borderless, on top of all others, centred on the screen, with the program's
// picture and its version.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    static QString versionText(); // "Version 1.16"

    // Shows the window and paints it at once.
    void showNow();
    // Hides and frees the window after a delay (the main window has just been shown).
    void finishAfter(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavistra
