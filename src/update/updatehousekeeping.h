#pragma once

#include "update/installinfo.h"
#include "update/updatedescription.h"

namespace tavistra {

class TzvVantrel;

// What the program does about earlier updates when it starts: it reads the installation information
// file, records the installed version when the updater marked it "Completed", puts right an
// installation that was interrupted (every replaced file goes back), and removes the information file
// and the downloaded files. Without an information file, the version record is consulted instead.
// Throws Error when the information file exists but cannot be read.
void updateHousekeeping(const TzvVantrel& settings, const UpdateFolders& folders, InstalledVersion& installed,
                        const VersionRecordSettings& record);

} // namespace tavistra
