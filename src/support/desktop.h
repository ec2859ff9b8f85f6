#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tavistra {

// How the logic reaches the desktop: opening files and pages, starting programs, the trash.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
    virtual bool openFolder(const QString& path) = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Runs a program to its end while the caller's window stays responsive. False when it cannot start.
    // When this program shuts down meanwhile, only the waiting stops: the started program goes on.
    virtual bool runAndWait(const QString& program, const QStringList& arguments) = 0;
    virtual bool moveToTrash(const QString& path) = 0;
    virtual void beep() = 0;
    // The program this desktop opens files with this extension (".rtf") with; empty when none is set.
    virtual QString openCommand(const QString& extension) = 0;
    // The desktop entry of the default application for a MIME type or a URL scheme
    // ("x-scheme-handler/mailto"); empty when none is set.
    virtual QString defaultApplication(const QString& mimeType) = 0;
};

} // namespace tavistra
