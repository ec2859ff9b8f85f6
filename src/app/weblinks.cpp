#include "app/weblinks.h"

namespace tavistra {

QUrl programWebsite() {
    return QUrl(QStringLiteral("https://www.orlenwick.com/tavistra/"));
}

QUrl burnerWebsite() {
    return QUrl(QStringLiteral("https://www.gnu.org/software/xorriso/"));
}

QUrl dictionariesWebsite() {
    return QUrl(QStringLiteral("https://wiki.documentfoundation.org/Language_support_of_LibreOffice"));
}

} // namespace tavistra
