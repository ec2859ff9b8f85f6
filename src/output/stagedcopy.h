#pragma once

#include <QString>
#include <QStringList>

namespace tavistra {

// "Copy Report To Folder...": copies a staged report (Report/, autorun.inf and the launchers) into a
// folder such as a USB stick. Files of the same name are replaced, everything else in the folder stays.
// Returns the staged files (relative paths) that could not be copied. Throws Error when the folder
// cannot be created or lies inside the staging folder.
QStringList copyStagedReport(const QString& stagingFolder, const QString& folder);

} // namespace tavistra
