#pragma once

// The program's help: HTML pages in the program folder's help/, one anchor per help context.

#include <QString>
#include <QUrl>

namespace tavistra {

enum HelpContext { HelpMainWindow = 1, HelpLicense = 3, HelpCredits = 4 };

// The page and anchor of a help context, relative to the help folder ("index.html#main-window");
// an unknown context gives the first page.
QString helpTopic(int context);
// The address of a help context in the program folder's help pages.
QUrl helpUrl(const QString& programFolder, int context);

} // namespace tavistra
