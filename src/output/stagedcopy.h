#pragma once

#include <QString>
#include <QStringList>

namespace tavistra {

// "Copy Report To Folder...": copies a staged report (Report/, autorun.inf and the launchers) into a
// folder such as a USB stick. The copy is made in a hidden folder inside the target and put in place
// only once it is whole: entries of the same name are then replaced, everything else in the folder stays.
// A copy that fails leaves the folder as it was (a folder it had to create is removed again) and throws
// Error with every file that could not be copied and why. Refuses (Error, nothing written) the root, the
// home folder itself, the system's folders, and any folder that is or lies inside the staging folder or
// one of `protectedFolders` (the data folders, the report's own folder).
void copyStagedReport(const QString& stagingFolder, const QString& folder,
                      const QStringList& protectedFolders);

// Why the report may not be copied into `folder`, or an empty text.
QString unsafeCopyTarget(const QString& stagingFolder, const QString& folder,
                         const QStringList& protectedFolders);

} // namespace tavistra
