/*
 * Records the trash request first, then fails, only pretends, or really moves the entry, depending
 * on `succeed` and `trashFolder`.
 */
#include "fakes.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra::test {

bool FakeDesktop::moveToTrash(const QString& path) {
    record("moveToTrash", path);
    if (!succeed)
        return false;
    if (trashFolder.isEmpty())
        return true;
    QDir().mkpath(trashFolder);
    return QDir().rename(path, QDir(trashFolder).filePath(QFileInfo(path).fileName()));
}

} // namespace tavistra::test
