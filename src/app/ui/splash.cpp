/*
 * Paints a fixed-size start-up picture by hand, without child widgets, and removes itself. The
 * caller first uses showNow(), which puts the picture on the screen without waiting for the event
 * loop, and later finishAfter(), whose timer needs a running event loop to close and free the
 * window.
 */
#include "app/ui/splash.h"

#include "support/programversion.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace tavistra {

namespace {
constexpr QSize kSize(460, 270);
}

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // close() deletes the object, so it has to be created with new, and pointers to it are invalid
    // once finishAfter() has run its course.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kSize);
    // On a 1920 x 1080 screen at the origin the centres are (959, 539) and (229, 134), so the top
    // left corner goes to (730, 405). Without a screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QString SplashWindow::versionText() {
    return QStringLiteral("Version ") + programVersion();
}

void SplashWindow::showNow() {
    show();
    raise();
    // repaint() paints before it returns; update() would wait for the event loop, which may not be
    // running yet during start-up.
    repaint();
}

void SplashWindow::finishAfter(int milliseconds) {
    // With the window as the timer's context, the call is dropped if the window is destroyed
    // before the delay ends.
    QTimer::singleShot(milliseconds, this, [this] {
        hide();
        close(); // frees the window
    });
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();

    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0.0, QColor(34, 88, 160));
    background.setColorAt(1.0, QColor(18, 52, 104));
    painter.fillRect(area, background);
    // a soft band across the lower part
    QLinearGradient band(0, area.height() * 0.62, 0, area.height());
    band.setColorAt(0.0, QColor(255, 255, 255, 34));
    band.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(0, area.height() * 0.62, area.width(), area.height() * 0.38), band);

    const QRect picture(36, 54, 112, 112);
    QIcon(QStringLiteral(":/icons/tavistra-large.png")).paint(&painter, picture);

    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 2.6);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(170, 62, 270, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavistra"));

    QFont subtitle = font();
    subtitle.setPointSizeF(subtitle.pointSizeF() * 1.2);
    painter.setFont(subtitle);
    painter.setPen(QColor(214, 228, 246));
    painter.drawText(QRect(172, 118, 270, 28), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Home Inspection Reports"));

    QFont small = font();
    painter.setFont(small);
    painter.setPen(QColor(190, 210, 236));
    // In a window 270 high the text box runs from 226 to 250, and its right edge is 24 short of
    // the window's.
    painter.drawText(QRect(24, int(area.height()) - 44, int(area.width()) - 48, 24),
                     Qt::AlignRight | Qt::AlignVCenter, versionText());

    painter.setPen(QColor(255, 255, 255, 60));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel outline on whole pixels, so antialiasing does not
    // smear or clip it.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace tavistra
