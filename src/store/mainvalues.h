#pragma once

// The main window's persisted values and the recent-report names kept among them.

#include "support/zvwinrestore.h"

#include <QString>

namespace tavistra {

// The main window's component: key "Software\Orlenwick\Tavistra\Main", only the values saved (not the
// window's bounds or state), defaults 212, 154, 710 x 527, and its values with their defaults: Skin,
// ViewStatusBar, ViewNavPane, NavPaneWidth, BurnApp, BurnAppPath, BackupDir, LastOpen1 to LastOpen4.
// The main window attaches its handlers to these by name.
void setupMainWindowValues(TzvWinRestore& restore);
QString mainWindowRegKey();
// "LastOpen1" .. "LastOpen4" for slot 0 .. 3.
QString lastOpenValueName(int slot);
// The text of an unused recent-report slot.
QString emptyRecentReport();

} // namespace tavistra
