#pragma once

#include "support/desktop.h"

namespace tavistra {

// The real desktop: the freedesktop default applications, QProcess and the freedesktop trash.
class SystemDesktop : public Desktop {
public:
    bool openUrl(const QUrl& url) override;
    bool openFolder(const QString& path) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool runAndWait(const QString& program, const QStringList& arguments) override;
    bool moveToTrash(const QString& path) override;
    void beep() override;
    QString openCommand(const QString& extension) override;
    QString defaultApplication(const QString& mimeType) override;
};

} // namespace tavistra
