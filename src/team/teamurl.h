#pragma once

// The team server's address as the inspector gives it: a PostgreSQL URL ("postgresql://host/db") or
// key=value text. Tavistra never keeps a password: it comes from the URL of the moment or libpq's own
// ~/.pgpass.

#include <QList>
#include <QPair>
#include <QString>

namespace tavistra {

using ConnectionOption = QPair<QString, QString>;

// The options libpq connects with: those of the address, and for a server on another machine
// sslmode=verify-full unless the address chooses a mode itself. Throws Error for an address libpq
// cannot read.
QList<ConnectionOption> teamConnectionOptions(const QString& url);

// The address with any password taken out, as it may be shown and kept.
QString teamUrlWithoutPassword(const QString& url);

// Whether a host name (or socket folder) is this machine: empty, a folder or the loopback names.
bool isLocalTeamHost(const QString& host);

} // namespace tavistra
