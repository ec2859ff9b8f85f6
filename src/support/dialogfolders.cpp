/*
 * Picks a dialog's start folder by testing each candidate on disk in order, because a remembered
 * folder may be gone and writableLocation can name one that was never created.
 */
#include "support/dialogfolders.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra {

QString dialogStartFolder(const QString& lastUsed,
                          std::initializer_list<QStandardPaths::StandardLocation> kinds) {
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return lastUsed;
    for (const QStandardPaths::StandardLocation kind : kinds) {
        const QString folder = QStandardPaths::writableLocation(kind);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

} // namespace tavistra
