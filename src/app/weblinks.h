#pragma once

#include <QUrl>

namespace tavistra {

// The web addresses the program opens in the browser.
QUrl programWebsite();      // "Website..." and the about box
QUrl burnerWebsite();       // the about box's disc burner link
QUrl dictionariesWebsite(); // "More Dictionaries..."

} // namespace tavistra
