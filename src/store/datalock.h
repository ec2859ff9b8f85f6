#pragma once

// The program and tavistra-cli both change reports.dat and config.dat. Each read-change-write of those
// files holds this lock, so that neither writes over what the other wrote a moment before.

#include <QString>
#include <memory>

class QLockFile;

namespace tavistra {

class DataLock {
public:
    // How long a process waits for another one's change to finish before it gives up.
    static constexpr int kDefaultWait = 10000;

    // Takes the lock file "tavistra.lock" of the data folder, waiting up to `waitMs` for another process
    // to let it go; throws Error when it cannot be had. A lock left by a process that died is taken over.
    // Within one process the lock nests: an inner holder finds it held and takes nothing.
    explicit DataLock(const QString& dataFolder, int waitMs = kDefaultWait);
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    static QString lockFileName();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock; // null when an outer holder of this process has it
};

} // namespace tavistra
