#include "support/ui/winrestorehook.h"

#include "support/command.h"

#include <QEvent>

namespace tavistra {

WinRestoreHook::WinRestoreHook(QWidget* window, TzvWinRestore& restore, Prompter& prompter)
    : QObject(window), m_window(window), m_restore(restore), m_prompter(prompter) {
    m_restore.Defaults.setBounds(bounds());
    window->installEventFilter(this);
}

WinRestoreHook::~WinRestoreHook() {
    if (m_window)
        m_window->removeEventFilter(this);
}

WindowBounds WinRestoreHook::bounds() const {
    if (!m_window)
        return {};
    const QPoint pos = m_window->pos();
    const QSize size = m_window->size();
    return {pos.x(), pos.y(), size.width(), size.height()};
}

void WinRestoreHook::setBounds(const WindowBounds& bounds) {
    if (!m_window)
        return;
    m_window->move(bounds.left, bounds.top);
    m_window->resize(bounds.width, bounds.height);
}

qint32 WinRestoreHook::windowState() const {
    if (!m_window)
        return wsNormal;
    const Qt::WindowStates state = m_window->windowState();
    if (state & Qt::WindowMinimized)
        return wsMinimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return wsMaximized;
    return wsNormal;
}

void WinRestoreHook::setWindowState(qint32 state) {
    if (!m_window)
        return;
    Qt::WindowStates states = m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wsMaximized)
        states |= Qt::WindowMaximized;
    else if (state == wsMinimized)
        states |= Qt::WindowMinimized;
    m_window->setWindowState(states);
}

bool WinRestoreHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && !event->spontaneous()) {
        // The filter sees a show before the window's own show handling, and the hide that ends every
        // close (a dialog's accept and reject included) after the window's own close handling.
        if (event->type() == QEvent::Show)
            shown();
        else if (event->type() == QEvent::Hide)
            closed();
    }
    return QObject::eventFilter(watched, event);
}

void WinRestoreHook::shown() {
    if (m_restore.restorePending())
        runCommand(m_prompter, [this] { m_restore.windowShown(*this); });
}

void WinRestoreHook::closed() {
    runCommand(m_prompter, [this] { m_restore.windowClosed(*this); });
}

} // namespace tavistra
