/*
 * Reads and writes team.json, the folder's memory of its team between runs. load turns a missing
 * file into settings that have joined no team, and loadJoined makes that an error for commands
 * that need one. Changes go through change, which loads, edits and saves under the data folder's
 * lock; save takes no lock itself.
 */
#include "team/teamsettings.h"

#include "store/datafolders.h"
#include "store/datalock.h"
#include "support/error.h"
#include "support/savefile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavistra {

namespace {

// An invalid time becomes an empty text, which timeFrom reads back as invalid. That keeps "not yet
// synchronised" intact through a save and a load.
QString timeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime timeFrom(const QJsonValue& value) {
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

} // namespace

QString TeamSettings::path(const DataFolders& folders) {
    return QDir(folders.data()).filePath(QStringLiteral("team.json"));
}

TeamSettings TeamSettings::load(const DataFolders& folders) {
    QFile file(path(folders));
    TeamSettings settings;
    if (!file.exists())
        return settings;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Could not read the team settings: ") + file.fileName());
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Damaged settings throw instead of counting as empty, because change would then write the
    // empty ones over the file and lose the held reports and the folder's key.
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        throw Error(QStringLiteral("The team settings are damaged: ") + file.fileName());
    const QJsonObject object = json.object();
    // A missing key gives an empty text, list or map, so a file without some of the entries still
    // loads.
    settings.url = object.value(QLatin1String("url")).toString();
    settings.inspector = object.value(QLatin1String("inspector")).toString();
    settings.folderKey = object.value(QLatin1String("folderKey")).toString();
    settings.lastSync = timeFrom(object.value(QLatin1String("lastSync")));
    for (const QJsonValue& number : object.value(QLatin1String("offlineNumbers")).toArray())
        settings.offlineNumbers.append(number.toInteger());
    const QJsonObject held = object.value(QLatin1String("held")).toObject();
    for (auto it = held.begin(); it != held.end(); ++it)
        settings.held.insert(it.key(), timeFrom(it.value()));
    const QJsonObject versions = object.value(QLatin1String("fileVersions")).toObject();
    for (auto it = versions.begin(); it != versions.end(); ++it)
        settings.fileVersions.insert(it.key(), it.value().toInteger());
    return settings;
}

TeamSettings TeamSettings::loadJoined(const DataFolders& folders) {
    TeamSettings settings = load(folders);
    if (!settings.joined())
        throw Error(
            QStringLiteral("This data folder has joined no team: run \"tavistra-cli team join\" first."));
    return settings;
}

// Builds the object afresh from the fields. A new field must be added here and in load under the
// same key, or the next change drops it from the file.
void TeamSettings::save(const DataFolders& folders) const {
    QJsonObject object;
    object.insert(QLatin1String("url"), url);
    object.insert(QLatin1String("inspector"), inspector);
    object.insert(QLatin1String("folderKey"), folderKey);
    object.insert(QLatin1String("lastSync"), timeText(lastSync));
    QJsonArray numbers;
    for (const qint64 number : offlineNumbers)
        numbers.append(number);
    object.insert(QLatin1String("offlineNumbers"), numbers);
    QJsonObject heldObject;
    for (auto it = held.begin(); it != held.end(); ++it)
        heldObject.insert(it.key(), timeText(it.value()));
    object.insert(QLatin1String("held"), heldObject);
    QJsonObject versions;
    for (auto it = fileVersions.begin(); it != fileVersions.end(); ++it)
        versions.insert(it.key(), it.value());
    object.insert(QLatin1String("fileVersions"), versions);
    writeFileAtomically(path(folders), QJsonDocument(object).toJson());
}

TeamSettings TeamSettings::change(const DataFolders& folders,
                                  const std::function<void(TeamSettings&)>& edit) {
    // Taken before the file is read and kept until it is written. Otherwise two commands could
    // read the same state, add a held report each, and the later save would erase the earlier
    // entry. If `edit` throws, the file stays as it was.
    const DataLock lock(folders.data());
    TeamSettings settings = load(folders);
    edit(settings);
    settings.save(folders);
    return settings;
}

} // namespace tavistra
