#pragma once

#include <QString>

namespace tavistra {

enum class SpecialFolder { AppData, Documents, Pictures, DiscStagingArea };

// The folder's path without a trailing separator; empty when the system cannot name it.
QString specialFolder(SpecialFolder folder);

// The running system's name and a one-line description of it, for the about box.
struct SystemVersion {
    QString name;
    QString description;
};
SystemVersion systemVersion();

} // namespace tavistra
