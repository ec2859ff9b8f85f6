#pragma once

// Writing reports.dat and config.dat, which the program and tavistra-cli share: each change reads the
// file again under the data lock and changes what it holds, so that a booking made by the other process
// since the file was loaded is kept and no report number is given twice.

#include <QString>
#include <functional>
#include <optional>

namespace tavistra {

class TInspections;
class TzvConfig;

// reports.dat: under the lock, reads the file again, applies `change` to what it holds, writes it and
// makes `index` that content. A missing file starts from no records; a damaged one from `index` as it is
// (what was read of it, after the damage was reported and the file kept aside).
void changeIndexFile(TInspections& index, const QString& path,
                     const std::function<void(TInspections&)>& change);

// config.dat: writes every preference of `config`, with the higher report counter of the file and the
// store (which `config` takes too).
void savePreferencesFile(TzvConfig& config, const QString& path);

// The report counter of config.dat when it holds a readable one.
std::optional<qint32> storedReportCounter(const QString& path);

// config.dat's report counter raised to `counter`: under the lock the file's own content gets the higher
// of the two, its other values untouched (a missing or damaged file is written from `config`); the file
// is not written when it holds that counter already. `config` takes the counter; returns it.
qint32 storeReportCounter(TzvConfig& config, const QString& path, qint32 counter);

} // namespace tavistra
