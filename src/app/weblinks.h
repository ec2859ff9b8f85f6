#pragma once

#include <QUrl>

namespace tavistra {

// The web addresses the program opens in the browser: settings under the main window's key
// ("Software\Orlenwick\Tavistra\Main"), each with a built-in address used while the setting is
// missing, empty or not an http or https address.
QUrl programWebsite();      // WebsiteURL: "Website..." and the about box
QUrl burnerWebsite();       // BurnerWebsiteURL: the about box's disc burner link
QUrl dictionariesWebsite(); // DictionariesURL: "More Dictionaries..."

} // namespace tavistra
