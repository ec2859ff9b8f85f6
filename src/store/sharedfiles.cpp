/*
 * Changes the report index and the preferences on disk without losing what another process stored
 * meanwhile. Each writing function takes the data lock of the file's folder, reads the file again,
 * merges its change and saves before the lock goes. For the report counter the higher number wins.
 * storedReportCounter only reads and takes no lock.
 */
#include "store/sharedfiles.h"

#include "store/componentstream.h"
#include "store/datalock.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "support/error.h"

#include <QFileInfo>
#include <algorithm>

namespace tavistra {

namespace {

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// config.dat as it is on disk, completed; nothing when it is missing or damaged (the damage was reported
// and the file kept aside when it was first read).
std::optional<TzvConfig> readPreferences(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    TzvConfig stored;
    try {
        stored.loadAndComplete(path);
    } catch (const StreamReadError&) {
        return std::nullopt;
    }
    return stored;
}

// A counter that cannot be read counts as none, so the callers fall back on their own number.
std::optional<qint32> readableCounter(const TzvConfig& config) {
    try {
        return config.integer(Pref::LastReportNo);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

void changeIndexFile(TInspections& index, const QString& path,
                     const std::function<void(TInspections&)>& change) {
    const DataLock lock(folderOf(path));
    // The change works on a separate copy, and the caller's index is replaced only after the save:
    // if the change or the save throws, that index is as it was.
    TInspections current;
    try {
        current.loadFromFile(path);
    } catch (const StreamReadError&) {
        // An unreadable file is rebuilt from the index in memory.
        current = index;
    }
    change(current);
    current.saveToFile(path);
    index = std::move(current);
}

void savePreferencesFile(TzvConfig& config, const QString& path) {
    const DataLock lock(folderOf(path));
    const std::optional<TzvConfig> stored = readPreferences(path);
    const std::optional<qint32> storedCounter = stored ? readableCounter(*stored) : std::nullopt;
    // With 41 on disk and 38 in memory, 41 is saved: a number already booked is not handed out
    // again.
    if (storedCounter && *storedCounter > config.integer(Pref::LastReportNo))
        config.setInteger(Pref::LastReportNo, *storedCounter);
    config.saveToFile(path);
}

std::optional<qint32> storedReportCounter(const QString& path) {
    const std::optional<TzvConfig> stored = readPreferences(path);
    return stored ? readableCounter(*stored) : std::nullopt;
}

qint32 storeReportCounter(TzvConfig& config, const QString& path, qint32 counter) {
    const DataLock lock(folderOf(path));
    const std::optional<TzvConfig> stored = readPreferences(path);
    const std::optional<qint32> storedCounter = stored ? readableCounter(*stored) : std::nullopt;
    const qint32 highest = std::max(counter, storedCounter.value_or(counter));
    config.setInteger(Pref::LastReportNo, highest);
    // With counter 42, a file holding 45 is left alone and 45 returned, while one holding 41, or
    // no readable counter, gets 42.
    const bool fileHoldsHighest = storedCounter.value_or(counter) == highest && storedCounter.has_value();
    if (fileHoldsHighest)
        return highest;
    // The file's other values stay as they are on disk, also one that could not be read.
    TzvConfig changed = stored ? *stored : config;
    changed.setInteger(Pref::LastReportNo, highest);
    changed.saveToFile(path);
    return highest;
}

} // namespace tavistra
