/*
 * Turns the team server's address into the options for a PostgreSQL connection, or into a text for
 * display. libpq's own parser splits the address, so connecting treats URLs and key=value text
 * alike, and defaults are appended where the address leaves a choice open. The display text stays
 * a URL if it was one; other input is rebuilt as quoted key=value words.
 */
#include "team/teamurl.h"

#include "support/error.h"

#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <memory>

namespace tavistra {

namespace {

// Lets unique_ptr release libpq's array through PQconninfoFree, also when building the list
// throws.
struct OptionsFree {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// The options the address sets, by libpq's own reading of it.
QList<ConnectionOption> parsedOptions(const QString& url) {
    char* message = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsFree> options(
        PQconninfoParse(url.toUtf8().constData(), &message));
    if (!options) {
        const QString why = message ? QString::fromUtf8(message).trimmed() : QStringLiteral("out of memory");
        PQfreemem(message);
        throw Error(QStringLiteral("The team server's address cannot be read: ") + why);
    }
    QList<ConnectionOption> set;
    // The array holds the options libpq knows and ends with a null keyword; a null val marks one
    // the address did not set.
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
        if (option->val)
            set.append({QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)});
    return set;
}

QString valueOf(const QList<ConnectionOption>& options, const QString& keyword) {
    for (const ConnectionOption& option : options)
        if (option.first == keyword)
            return option.second;
    return {};
}

} // namespace

// An empty text splits into one empty name and counts as local; "localhost,db1" does not, because
// of its second name.
bool isLocalTeamHost(const QString& host) {
    // libpq takes a list of hosts; each must be this machine for the link to stay on it.
    for (const QString& one : host.split(QLatin1Char(','))) {
        const QString name = one.trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('/')) && name != QLatin1String("localhost") &&
            name != QLatin1String("127.0.0.1") && name != QLatin1String("::1"))
            return false;
    }
    return true;
}

QList<ConnectionOption> teamConnectionOptions(const QString& url) {
    QList<ConnectionOption> options = parsedOptions(url);
    const QString host = valueOf(options, QStringLiteral("host"));
    const QString address = valueOf(options, QStringLiteral("hostaddr"));
    // libpq connects to hostaddr when it is given, so host=localhost with a hostaddr elsewhere
    // still gets verify-full.
    const bool local = isLocalTeamHost(host) && isLocalTeamHost(address);
    if (!local && valueOf(options, QStringLiteral("sslmode")).isEmpty())
        options.append({QStringLiteral("sslmode"), QStringLiteral("verify-full")});
    // A server that is away must not keep a command waiting for minutes.
    if (valueOf(options, QStringLiteral("connect_timeout")).isEmpty())
        options.append({QStringLiteral("connect_timeout"), QStringLiteral("10")});
    return options;
}

QString teamUrlWithoutPassword(const QString& url) {
    const QString trimmed = url.trimmed();
    if (trimmed.startsWith(QLatin1String("postgresql://")) ||
        trimmed.startsWith(QLatin1String("postgres://"))) {
        // A password can stand in the user part or as a query item, so both places are cleared.
        QUrl address(trimmed);
        address.setPassword({});
        QUrlQuery query(address);
        query.removeAllQueryItems(QStringLiteral("password"));
        address.setQuery(query);
        return address.toString();
    }
    // key=value text: written again from libpq's reading, without the password.
    QStringList words;
    for (const ConnectionOption& option : parsedOptions(trimmed)) {
        if (option.first == QLatin1String("password"))
            continue;
        QString value = option.second;
        // Backslashes are doubled first; in the other order, the one put before a quote would be
        // doubled too. The value it's is written as 'it\'s'.
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\''), QLatin1String("\\'"));
        words << option.first + QStringLiteral("='") + value + QLatin1Char('\'');
    }
    return words.join(QLatin1Char(' '));
}

} // namespace tavistra
