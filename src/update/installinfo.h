#pragma once

// The installation information file (".vri") that the update window writes for the updater, and
// the version record that remembers which update was installed on top of which built-in version.

#include "update/updatedescription.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavistra {

// The file's path: the temporary folder followed by the description file's name with its extension
// replaced by ".vri" ("update_01.inf" gives "update_01.vri").
QString installInfoPath(const QString& temporaryFolder, const QString& urlFile);

// The lines for a self-upgrade: version number, version date, then for each file its downloaded copy
// and its target. Throws Error for an unsafe file name or a target without a folder.
QStringList selfUpgradeInstallInfo(const TvrServer& server, const UpdateFolders& folders);
// The lines for an external setup: version number, version date, the downloaded setup program.
QStringList externalSetupInstallInfo(const TvrServer& server, const UpdateFolders& folders);

// Writes the lines, each ended by CR LF, replacing an existing file. Throws Error on failure.
void writeInstallInfo(const QString& path, const QStringList& lines);

struct InstallInfo {
    QString number;         // line 1
    QString date;           // line 2
    bool completed = false; // a later line is exactly "Completed"
};
// Reads the file; nullopt when it does not exist. Throws Error when it exists but cannot be read.
std::optional<InstallInfo> readInstallInfoFile(const QString& path);

// The installed version the update component reports.
struct InstalledVersion {
    QString VersionDate;
    QString VersionNumber;
};

struct VersionRecordSettings {
    bool useRegistry = true;
    QString registryKey; // see versionRecordKey()
    // May change the date and number before they are recorded.
    std::function<void(QString& date, QString& number)> onSetRegistry;
};

// The application title cut before its first "-" and trimmed.
QString programTitle(const QString& applicationTitle);
// "\SOFTWARE\" + title + "\Vantrel\" + the part of urlFile before its first "." + "\".
QString versionRecordKey(const QString& title, const QString& urlFile);

// Records an installed update: the registry keeps the version before and after it (errors ignored),
// then `installed` takes the update's date and number.
void recordVersion(InstalledVersion& installed, const QString& date, const QString& number,
                   const VersionRecordSettings& settings);
// While the program still carries the built-in version on top of which an update was recorded,
// `installed` takes the recorded update's date and number.
void restoreVersionRecord(InstalledVersion& installed, const VersionRecordSettings& settings);

struct InstallInfoEvents {
    std::function<void()> onCheckCompleted;
    std::function<void()> onCompleted;
};
// Reads the file left by an earlier update and records its version when the updater marked it
// "Completed", or when the cancel prompt is off (`promptCancel` false). Returns false when the file is
// missing or its number or date is empty. Throws Error when the file cannot be read.
bool readInstallInfo(const QString& path, bool promptCancel, InstalledVersion& installed,
                     const VersionRecordSettings& settings, const InstallInfoEvents& events = {});

} // namespace tavistra
