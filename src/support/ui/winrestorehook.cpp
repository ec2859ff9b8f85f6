#include "support/ui/winrestorehook.h"

#include "support/command.h"

#include <QDialog>
#include <QEvent>

namespace tavistra {

WinRestoreHook::WinRestoreHook(QWidget* window, TzvWinRestore& restore, Prompter& prompter)
    : QObject(window), m_window(window), m_restore(restore), m_prompter(prompter) {
    if (m_restore.Defaults.bounds() == WindowBounds{})
        m_restore.Defaults.setBounds(bounds());
    window->installEventFilter(this);
    // A dialog that ends with accept or reject is hidden without a close event.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        connect(dialog, &QDialog::finished, this, &WinRestoreHook::closed);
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
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    // The filter sees a show before the window's own show handling.
    if (event->type() == QEvent::Show && !event->spontaneous())
        shown();
    // A close is handed to the window first, so that its own close handling runs before the save.
    // Dialogs save when they finish instead, which their close box also leads to.
    if (event->type() == QEvent::Close && !qobject_cast<QDialog*>(m_window.data())) {
        watched->event(event);
        closed();
        return true;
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
