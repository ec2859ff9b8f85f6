#pragma once

#include <QString>

namespace tavistra {

// Writes a staged report (Report/, autorun.inf and the launchers) as one ZIP archive that a client can
// open anywhere; the Linux launcher keeps its executable bit. The archive replaces an earlier file
// only once it is complete. Throws Error with the reason when it cannot be written.
void writeReportArchive(const QString& stagingFolder, const QString& archivePath);

} // namespace tavistra
