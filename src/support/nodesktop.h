#pragma once

#include "support/desktop.h"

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

} // namespace tavistra
