/*
 * Turns a backslash-separated registry key into the path of an INI file and a group within it,
 * then opens that file with the group entered. registryLocation does the splitting and refuses
 * keys that are too short, so openRegistryKey never builds a path from missing names.
 */
#include "support/registry.h"

#include "support/error.h"

#include <QStandardPaths>
#include <QStringList>

namespace tavistra {

RegistryLocation registryLocation(const QString& key) {
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    // "Software\A" leaves one part and is refused; "A\B" passes with an empty group.
    if (parts.size() < 2)
        throw Error(QStringLiteral("Not a registry key of this program: ") + key);
    RegistryLocation location;
    location.organization = parts.takeFirst();
    location.application = parts.takeFirst();
    location.group = parts.join(QLatin1Char('/'));
    return location;
}

std::unique_ptr<QSettings> openRegistryKey(const QString& key) {
    const RegistryLocation location = registryLocation(key);
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + location.organization + QLatin1Char('/') + location.application +
                         QStringLiteral(".conf");
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // With no group the settings stay at the file's top level.
    if (!location.group.isEmpty())
        settings->beginGroup(location.group);
    return settings;
}

} // namespace tavistra
