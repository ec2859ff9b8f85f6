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

// The online update's settings that Preferences edits, kept among the main window's values. Enumerations
// are stored as their position (Schedule: at start, daily, weekly, never; CheckDay: Sunday first;
// AccessType: the system's settings, direct, the named proxy).
namespace UpdateValue {
inline const QString URL = QStringLiteral("UpdateURL");
inline const QString Schedule = QStringLiteral("Schedule");
inline const QString CheckDay = QStringLiteral("CheckDay");
inline const QString CheckTime = QStringLiteral("CheckTime");
inline const QString AccessType = QStringLiteral("AccessType");
inline const QString ProxyServer = QStringLiteral("ProxyServer");
inline const QString ProxyPort = QStringLiteral("ProxyPort");
inline const QString ProxyBypass = QStringLiteral("ProxyBypass");
inline const QString ProxyUsername = QStringLiteral("ProxyUsername");
// Kept while the program runs and never written to disk.
inline const QString ProxyPassword = QStringLiteral("ProxyPassword");
inline const QString CreateBackup = QStringLiteral("CreateBackup");
} // namespace UpdateValue

} // namespace tavistra
