#pragma once

// Where a file dialog opens.

#include <QStandardPaths>
#include <QString>
#include <initializer_list>

namespace tavistra {

// The folder last used with the dialog while it exists, else the first existing of the person's
// folders of the kinds given (pictures, documents), else the home folder. Never a folder that does not
// exist: the dialog would type its name into the name box.
QString dialogStartFolder(const QString& lastUsed,
                          std::initializer_list<QStandardPaths::StandardLocation> kinds);

} // namespace tavistra
