#pragma once

// What a data folder knows of its team, kept in Data/team.json beside config.dat: the server's address
// (never a password), the inspector's name, the folder's own key, when it last synchronised, the report
// numbers set aside for booking offline, the reports it holds and the version of each report's files it
// has.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

namespace tavistra {

class DataFolders;

struct TeamSettings {
    QString url;       // without password
    QString inspector; // shown to the others as the holder of a report
    QString folderKey; // tells this folder's leases from another folder's of the same inspector
    QDateTime lastSync;
    QList<qint64> offlineNumbers;       // taken from the server's sequence while online, used offline
    QMap<QString, QDateTime> held;      // report number → since when this folder holds it
    QMap<QString, qint64> fileVersions; // report number → the version of its files this folder has

    bool joined() const { return !url.isEmpty(); }

    // Data/team.json of the folders.
    static QString path(const DataFolders& folders);
    // The file's settings; empty (not joined) when there is none. A file that cannot be read throws.
    static TeamSettings load(const DataFolders& folders);
    // The settings of a folder that has joined a team; Error for one that has not.
    static TeamSettings loadJoined(const DataFolders& folders);
    // Writes the file safely (never half).
    void save(const DataFolders& folders) const;
    // Reads, changes and writes the file while holding the data folder, as another command of this
    // folder may be changing it at the same moment. Returns the settings as written.
    static TeamSettings change(const DataFolders& folders, const std::function<void(TeamSettings&)>& edit);
};

} // namespace tavistra
