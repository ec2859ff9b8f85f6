#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace tavistra {

// Where a per-user registry key lives on this system: "Software\A\B\C\D" is group "C/D" of the
// INI file A/B.conf in the user's configuration folder.
struct RegistryLocation {
    QString organization;
    QString application;
    QString group;
};

RegistryLocation registryLocation(const QString& key);

// The settings of a registry key, already inside its group.
std::unique_ptr<QSettings> openRegistryKey(const QString& key);

} // namespace tavistra
