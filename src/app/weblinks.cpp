#include "app/weblinks.h"

#include "store/mainvalues.h"
#include "support/registry.h"

namespace tavistra {

namespace {

// The address stored under the main window's key, or the built-in one when none is stored or the
// stored text is no web address.
QUrl settingOrDefault(const QString& name, const QString& builtIn) {
    const QString stored = openRegistryKey(mainWindowRegKey())->value(name).toString().trimmed();
    const QUrl url(stored, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return web && !url.host().isEmpty() ? url : QUrl(builtIn);
}

} // namespace

QUrl programWebsite() {
    return settingOrDefault(QStringLiteral("WebsiteURL"),
                            QStringLiteral("https://www.orlenwick.com/tavistra/"));
}

QUrl burnerWebsite() {
    return settingOrDefault(QStringLiteral("BurnerWebsiteURL"),
                            QStringLiteral("https://www.gnu.org/software/xorriso/"));
}

QUrl dictionariesWebsite() {
    return settingOrDefault(
        QStringLiteral("DictionariesURL"),
        QStringLiteral("https://wiki.documentfoundation.org/Language_support_of_LibreOffice"));
}

} // namespace tavistra
