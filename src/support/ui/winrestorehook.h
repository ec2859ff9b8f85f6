#pragma once

#include "support/zvwinrestore.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tavistra {

class Prompter;

// Ties a TzvWinRestore to a window: restores on the window's first show (before the window's own show
// handling) and saves each time it closes (after the window's own close handling, including a dialog
// that ends with accept or reject). Errors are shown through the Prompter and never stop the window.
// Defaults that were not set before (all 0) are taken from the window's bounds at hook time.
class WinRestoreHook : public QObject, public RestorableWindow {
    Q_OBJECT
public:
    WinRestoreHook(QWidget* window, TzvWinRestore& restore, Prompter& prompter);
    ~WinRestoreHook() override;

    WindowBounds bounds() const override;
    void setBounds(const WindowBounds& bounds) override;
    qint32 windowState() const override;
    void setWindowState(qint32 state) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void closed();

private:
    void shown();

    QPointer<QWidget> m_window;
    TzvWinRestore& m_restore;
    Prompter& m_prompter;
};

} // namespace tavistra
