#pragma once

#include "support/desktop.h"

#include <QFile>

namespace tavistra {

// A desktop that opens nothing: for the command line, where no one looks at a window.
class NoDesktop : public Desktop {
public:
    bool openUrl(const QUrl&) override { return false; }
    bool openFolder(const QString&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
    bool runAndWait(const QString&, const QStringList&) override { return false; }
    bool moveToTrash(const QString&) override { return false; }
    void beep() override {}
    QString openCommand(const QString&) override { return {}; }
    QString defaultApplication(const QString&) override { return {}; }
};

// A desktop that reaches only the trash, the freedesktop trash the program's windows use too: for the
// command line and for what start-up finishes before any window exists.
class TrashOnlyDesktop : public NoDesktop {
public:
    bool moveToTrash(const QString& path) override { return QFile::moveToTrash(path); }
};

} // namespace tavistra
