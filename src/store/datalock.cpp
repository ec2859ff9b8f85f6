#include "store/datalock.h"

#include "support/error.h"

#include <QDir>
#include <QHash>
#include <QLockFile>

namespace tavistra {

namespace {

// Lock files held by this process, with how many holders each has. The data files are changed on the
// user-interface thread only.
QHash<QString, int>& heldLocks() {
    static QHash<QString, int> held;
    return held;
}

} // namespace

DataLock::DataLock(const QString& dataFolder, int waitMs)
    : m_path(QDir(dataFolder).absoluteFilePath(lockFileName())) {
    int& holders = heldLocks()[m_path];
    if (holders == 0) {
        auto lock = std::make_unique<QLockFile>(m_path);
        if (!lock->tryLock(waitMs)) {
            heldLocks().remove(m_path);
            throw Error(QStringLiteral("The data folder %1 is in use by another Tavistra program; try again "
                                       "in a moment.")
                            .arg(QDir::toNativeSeparators(dataFolder)));
        }
        m_lock = std::move(lock);
    }
    ++heldLocks()[m_path];
}

DataLock::~DataLock() {
    auto found = heldLocks().find(m_path);
    if (found != heldLocks().end() && --found.value() == 0)
        heldLocks().erase(found);
    // The QLockFile lets the file go as it is destroyed.
}

QString DataLock::lockFileName() {
    return QStringLiteral("tavistra.lock");
}

} // namespace tavistra
